#!/usr/bin/env bash
# How soon a key is answered under a flood of pushed tick records: builds
# and runs zeb_chart_flood --keys (tools/chart-flood/key_flood.h), the real
# program offscreen, logged in over loopback to a quote simulator that
# pushes records at the pace asked for through the real link, F8 pressed
# on its K-line every half second. Prints each key's time from the press
# to the program handing the new period's request to its link, the records
# pushed a second and the machine's load; fails when a key takes longer
# than the limit (100 ms unless given).
#   tools/key-flood.sh [--seconds N] [--records-per-second N]
#                      [--records-per-push N] [--limit-ms N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/offscreen-tool.sh"
run_offscreen_tool zeb_chart_flood --keys "$@"
