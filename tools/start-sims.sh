#!/usr/bin/env bash
# Starts every simulator that the build produced, on loopback, waits until
# they listen, then runs the program against them. Closing the program
# stops the simulators, and the script ends with the program's status
# (non-zero when it could not start). Ctrl-C (SIGINT), SIGTERM or SIGHUP
# stops the program and every simulator and ends with 128 + the signal's
# number (130 after Ctrl-C).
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
# The command line of a simulator, in args, and the port it listens on
# (sim/ports.h), in port.
simulator_args() {
  args=()
  port=
  case $(basename "$1") in
    # The trading library finds the trade simulator's certificates beside
    # the program ("zeb.ini" [TRADESERVER], see the README).
    sim_trade) args=(--cert-dir "$bin/tradecerts" --date "$market_date") port=19310 ;;
    sim_quote) args=(--date "$market_date") port=17709 ;;
    sim_balance) port=19300 ;;
    sim_update) port=19340 ;;
    sim_custody) port=19320 ;;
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
sims=()
program=
# Stops the program and every simulator and waits for them; what has not
# ended five seconds after SIGTERM is killed.
stop_all() {
  local all=(${program:+"$program"} "${sims[@]}")
  program=
  sims=()
  [ ${#all[@]} -gt 0 ] || return 0
  kill -TERM "${all[@]}" 2>/dev/null
  local pid alive
  for _ in $(seq 50); do
    alive=false
    for pid in "${all[@]}"; do kill -0 "$pid" 2>/dev/null && alive=true; done
    $alive || break
    sleep 0.1
  done
  kill -KILL "${all[@]}" 2>/dev/null
  wait "${all[@]}" 2>/dev/null
  return 0
}
# A signal stops everything; a second one does not cut the stop short.
on_signal() {
  trap '' INT TERM HUP
  stop_all
  exit "$1"
}
trap 'on_signal 130' INT
trap 'on_signal 143' TERM
trap 'on_signal 129' HUP
trap stop_all EXIT
# The simulators and the program run in the background, so that a signal is
# handled at once rather than when the program ends; the script stops them
# (a terminal's Ctrl-C reaches them too, but a background command ignores
# it unless it handles it, as the simulators do).
ports=()
for sim in "$bin"/sim_*; do
  simulator_args "$sim"
  "${market_time[@]}" "$sim" "${args[@]}" &
  sims+=($!)
  [ -z "$port" ] || ports+=("$port")
done
if [ ${#sims[@]} -eq 0 ]; then
  echo "no simulator built yet"
  exit 0
fi
# A port listens when the kernel's table has it in state LISTEN (0A); the
# table is read rather than a connection made, which a simulator would log.
listening() { grep -q ":$(printf '%04X' "$1") 00000000:0000 0A" /proc/net/tcp 2>/dev/null; }
for port in "${ports[@]}"; do
  for _ in $(seq 100); do
    listening "$port" && break
    sleep 0.1
  done
  listening "$port" || echo "nothing listens on 127.0.0.1:$port; the program starts anyway" >&2
done
if [ -x "$bin/ZEB" ]; then
  "${market_time[@]}" "$bin/ZEB" &
  program=$!
  wait "$program"
  status=$?
  program=
  exit "$status"
fi
echo "simulators running; Ctrl-C stops them"
wait
