# Sourced by tools/start-sims.sh and tools/screenshot.sh: the command prefix
# that runs a program with its clock on the market's day and time.
#   market_time_for BIN [--date YYYYMMDD]
# reads the market's clock once with BIN/market_clock (the day given, else
# the machine's) and sets market_date (YYYYMMDD) and market_time, an array
# to put before a command: libfaketime (Debian's faketime package) moves
# the program's clock by the market clock's seconds, in UTC, so the date
# and time it reads from the machine are the market's. Programs started
# with the same prefix keep one clock however far apart they start.
# Returns 2, having said why, when the day is refused or libfaketime is
# missing.
market_time_for() {
  local bin=$1
  shift
  local clock shift_seconds lib
  clock=$("$bin/market_clock" "$@") || return 2
  read -r market_date shift_seconds <<<"$clock"
  lib=$(ls /usr/lib/*/faketime/libfaketimeMT.so.1 2>/dev/null | head -n 1)
  if [ -z "$lib" ]; then
    echo "libfaketime is missing (tools/install-deps.sh installs it)" >&2
    return 2
  fi
  # "+3600" moves the clock an hour ahead. Only the date and time of day
  # move: the monotonic clock stays the machine's, as timed waits (the
  # simulators' walk between its steps) give the kernel deadlines on it
  # and would otherwise never end.
  market_time=(env TZ=UTC0 LD_PRELOAD="$lib" FAKETIME_DONT_FAKE_MONOTONIC=1
    FAKETIME="$(printf '%+d' "$shift_seconds")")
}
