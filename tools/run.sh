#!/usr/bin/env bash
# Installs what is missing, builds what a run needs (the program, the
# libraries it loads, its folder and the simulators; tests and benchmarks
# are tools/test.sh's), starts the local simulators of the outside peers
# and the program against them. It ends with the program's status
# (tools/start-sims.sh), or the failed step's. Ctrl-C (SIGINT), SIGTERM or
# SIGHUP stops the build with all its compilers, or the program and the
# simulators, and ends with 128 + the signal's number (130 after Ctrl-C).
#   tools/run.sh [--verbose] [--date YYYYMMDD] [--dry-run]
# The simulators write their request lines to <build>/logs/; --verbose
# prints them on the terminal too. --date chooses the simulated market day
# (a trading day; the machine's unless given), tools/start-sims.sh says how
# the market's clock and the program's agree. --dry-run installs, builds
# and starts nothing: with the tree as it is built, it prints the market's
# day and time and the command lines a run would start.
# The options are checked before anything is installed or built; so is a
# day the market is closed, once a build has made the market's clock.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
usage="usage: tools/run.sh [--verbose] [--date YYYYMMDD] [--dry-run]"
sims=()
day=
dry_run=false
while [ $# -gt 0 ]; do
  case $1 in
    --verbose) sims+=(--verbose) ;;
    --dry-run) dry_run=true ;;
    --date)
      [ $# -ge 2 ] || { echo "run: --date needs YYYYMMDD" >&2; exit 2; }
      # A day of the calendar, as eight digits; whether the market is open
      # on it the market's clock says, below.
      if ! [[ $2 =~ ^[0-9]{8}$ ]] || [ "$(date -d "$2" +%Y%m%d 2>/dev/null)" != "$2" ]; then
        echo "run: --date takes a day as YYYYMMDD, not \"$2\"" >&2
        exit 2
      fi
      day=$2
      sims+=(--date "$day")
      shift
      ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift
done
source "$root/tools/normal-tree.sh"
# A day the market is closed, or one its holiday table does not hold, is
# refused by the market's own clock, with the trading day to take instead:
# from a tree built before, before anything is installed or built; on the
# first run, once the build has made it. Only those refusals count here: a
# clock built from older sources that fails otherwise is rebuilt below and
# asked again.
clock="$normal/bin/market_clock"
if [ -n "$day" ] && [ -x "$clock" ] && ! refused=$("$clock" --date "$day" 2>&1 >/dev/null) &&
  [[ $refused == *"the market is closed"* || $refused == *"the exchange's holiday table"* ]]; then
  echo "$refused" >&2
  exit 2
fi
if $dry_run; then
  if [ ! -x "$clock" ]; then
    echo "run: nothing built in $normal yet; a run without --dry-run builds it" >&2
    exit 2
  fi
  exec "$root/tools/start-sims.sh" "$normal" "${sims[@]}" --dry-run
fi
# The configuration and the build run in a session of their own, so that a
# signal stops them whole: the script ends them and every process of their
# group, and waits until they are gone (the build tool stops its compilers).
step=
# Whether a process of a group still runs: its zombies, which the system
# collects in its own time, no longer do.
group_runs() {
  local stat line fields
  for stat in /proc/[0-9]*/stat; do
    { read -r line <"$stat"; } 2>/dev/null || continue
    read -r -a fields <<<"${line##*) }"
    [ "${fields[2]}" = "$1" ] && [ "${fields[0]}" != Z ] && return 0
  done
  return 1
}
stop_step() {
  trap '' INT TERM HUP
  if [ -n "$step" ]; then
    kill -TERM -- "-$step" 2>/dev/null || true
    wait "$step" 2>/dev/null || true
    for _ in $(seq 100); do
      group_runs "$step" || break
      sleep 0.1
    done
    kill -KILL -- "-$step" 2>/dev/null || true
  fi
  exit "$1"
}
trap 'stop_step 130' INT
trap 'stop_step 143' TERM
trap 'stop_step 129' HUP
# Runs a command in a session of its own; its status is the command's.
in_own_session() {
  setsid "$@" &
  step=$!
  local status=0
  wait "$step" || status=$?
  step=
  return "$status"
}
# It may ask for a password on the terminal, so it stays in the script's
# session: a signal then stops the script once it is done.
"$root/tools/install-deps.sh"
if [ ! -x "$normal/bin/ZEB" ]; then
  echo "run: the first build takes under a minute on 8 cores, a little over one on 2" \
       "(later runs build only what changed)"
fi
echo "run: configuring $normal"
in_own_session bash -c 'root=$1 && source "$root/tools/normal-tree.sh" && configure_normal_tree' \
  configure "$root"
echo "run: building the program, its libraries and the simulators"
in_own_session cmake --build "$normal" -j "$(nproc)" --target zeb_run
echo "run: starting the simulators and ZEB"
exec "$root/tools/start-sims.sh" "$normal" "${sims[@]}"
