#!/usr/bin/env bash
# tools/screenshot.sh OUTDIR [--quote HOST:PORT] [--balance HOST:PORT] [--trade HOST:PORT]
#                            [--date YYYYMMDD]
#
# Builds what is missing (the picture tool and everything the program
# loads, as tools/run.sh does), then runs the real start-up offscreen in a
# temporary program folder whose "zeb.ini" points at the given servers
# (local simulators on free ports for those not given, stopped afterwards),
# types the account, password and shown verification code into the login
# dialog, waits for the main frame and saves PNG pictures of the login
# dialog, the main frame, each view of the market pane, the main frame on
# each market tab (02-main-frame-<tab>.png) and on a sorted page, the chart
# view with its analysis and panel pages, the K-line page by period (today's
# 5-minute bars, the week lines unadjusted and adjusted forward) and
# zoomed and with its cursor box (13-kline-*.png), the trading window
# and its order entry, each panel of the trading window (after two orders),
# the item's deal details with the dealt order's fills (10-trade-fill-deals.png),
# the keyboard-input box, the menu bar's pop-ups, the formula dialogs, the
# notice, user-information, information and settings dialogs (15-*.png) and
# the time-share chart, the chart view on two indexes (11-chart-view-index-*.png),
# the panel's chip page beside the K-line and the
# drawing tools (14-*.png), the K-line's right-click menus, its crosshair
# in a lower pane, KDJ on 5-minute bars, the chart view after a resize
# of the main window and a split-bar drag and the chart view made short by
# the split bar (16-*.png), and the K-line's
# 5-minute bars across 1 January with interval marks and a line drawn on a
# stretched price axis (17-*.png), and a 60-minute K-line zoomed out until
# its bars span more than a year or the simulator has no more (18-*.png)
# into OUTDIR, one line per picture; then
# the list's and the panel's volume ratios of the list's first five items,
# four indexes of the local quote simulator beside their members' formula,
# the user's fills beside the item's deal rows alike and the count of the
# program's trace lines that refused a pushed quote.
# Exits non-zero when a stage is not reached in time.
# --date runs the pictures on that market day: the tool's clock is moved to
# it as tools/run.sh moves the program's (tools/market-time.sh), so the
# simulators started here and every date the program takes from the
# machine's clock are that day's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ] || [ "${1#-}" != "$1" ]; then
  echo "usage: tools/screenshot.sh OUTDIR [--quote HOST:PORT] [--balance HOST:PORT] [--trade HOST:PORT] [--date YYYYMMDD]" >&2
  exit 2
fi
# --date is this script's; the other options are the tool's.
args=()
date=()
while [ $# -gt 0 ]; do
  if [ "$1" = --date ]; then
    [ $# -ge 2 ] || { echo "screenshot: --date needs YYYYMMDD" >&2; exit 2; }
    date=(--date "$2")
    shift 2
  else
    args+=("$1")
    shift
  fi
done
source "$root/tools/market-time.sh"
if [ ${#date[@]} -gt 0 ]; then
  offscreen_prepare() {
    market_time_for "$normal/bin" "${date[@]}" || return 2
    offscreen_launcher=("${market_time[@]}")
  }
fi
source "$root/tools/offscreen-tool.sh"
run_offscreen_tool zeb_screenshot "${args[@]}"
