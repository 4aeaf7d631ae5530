#!/usr/bin/env bash
# Starts every simulator that the build produced, on loopback, waits until
# they listen, then runs the program against them. Closing the program or
# Ctrl-C stops everything.
#   tools/start-sims.sh BUILD [--verbose] [--date YYYYMMDD] [--dry-run]
# Each simulator writes its request lines to BUILD/logs/<simulator>.log (its
# start line names the file) and prints only its start, stop and errors;
# --verbose prints the request lines too. --dry-run starts nothing: it
# prints the market's day and time and the command lines a run starts.
# The market keeps one day and clock: the day given, else the machine's
# (the Friday at a weekend); the machine's time while it lies in a session
# (09:30-11:30, 13:00-15:00), else the morning session's 10 o'clock with the
# machine's minutes, so the demo trades at any hour. Every simulator and the
# program run with their clocks moved to that day and time (libfaketime,
# in UTC): each date they take from the machine's clock is the market's.
set -uo pipefail
build=$1
shift
verbose=()
date=()
dry_run=false
while [ $# -gt 0 ]; do
  case $1 in
    --verbose) verbose=(--verbose) ;;
    --dry-run) dry_run=true ;;
    --date)
      [ $# -ge 2 ] || { echo "start-sims: --date needs YYYYMMDD" >&2; exit 2; }
      date=(--date "$2")
      shift
      ;;
    *) echo "usage: tools/start-sims.sh BUILD [--verbose] [--date YYYYMMDD] [--dry-run]" >&2; exit 2 ;;
  esac
  shift
done
bin="$build/bin"
logs="$build/logs"
# One reading of the clock for every process, however far apart they start.
source "$(dirname "$0")/market-time.sh"
market_time_for "$bin" "${date[@]}" || exit 2
echo "start-sims: market day $market_date, now $("${market_time[@]}" date '+%Y-%m-%d %H:%M:%S')"
shopt -s nullglob
# The command line of a simulator, in args.
simulator_args() {
  args=()
  case $(basename "$1") in
    # The trading library finds the trade simulator's certificates beside
    # the program ("zeb.ini" [TRADESERVER], see the README).
    sim_trade) args=(--cert-dir "$bin/tradecerts" --date "$market_date") ;;
    sim_quote) args=(--date "$market_date") ;;
  esac
  args+=(--log "$logs/$(basename "$1").log" "${verbose[@]}")
}
if $dry_run; then
  for sim in "$bin"/sim_*; do
    simulator_args "$sim"
    echo "start-sims: would start ${market_time[*]} $sim ${args[*]}"
  done
  echo "start-sims: would start ${market_time[*]} $bin/ZEB"
  exit 0
fi
mkdir -p "$logs"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; exit 0' INT TERM EXIT
for sim in "$bin"/sim_*; do
  simulator_args "$sim"
  "${market_time[@]}" "$sim" "${args[@]}" &
  pids+=($!)
done
if [ ${#pids[@]} -eq 0 ]; then
  echo "no simulator built yet"
  exit 0
fi
# The ports of sim/ports.h: quote, trade, balance, update, custody pages.
# A port listens when the kernel's table has it in state LISTEN (0A); the
# table is read rather than a connection made, which a simulator would log.
listening() { grep -q ":$(printf '%04X' "$1") 00000000:0000 0A" /proc/net/tcp 2>/dev/null; }
for port in 17709 19310 19300 19340 19320; do
  for _ in $(seq 100); do
    listening "$port" && break
    sleep 0.1
  done
  listening "$port" || echo "nothing listens on 127.0.0.1:$port; the program starts anyway" >&2
done
if [ -x "$bin/ZEB" ]; then
  "${market_time[@]}" "$bin/ZEB"
else
  echo "simulators running; Ctrl-C stops them"
  wait
fi
