#!/usr/bin/env bash
# Installs what is missing, builds what a run needs (the program, the
# libraries it loads, its folder and the simulators; tests and benchmarks
# are tools/test.sh's), starts the local simulators of the outside peers
# and the program against them. Ctrl-C stops them all.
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
"$root/tools/install-deps.sh"
if [ ! -x "$normal/bin/ZEB" ]; then
  echo "run: the first build takes under a minute on 8 cores, a little over one on 2" \
       "(later runs build only what changed)"
fi
echo "run: configuring $normal"
configure_normal_tree
echo "run: building the program, its libraries and the simulators"
cmake --build "$normal" -j "$(nproc)" --target zeb_run
echo "run: starting the simulators and ZEB"
exec "$root/tools/start-sims.sh" "$normal" "${sims[@]}"
