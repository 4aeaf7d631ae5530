#!/usr/bin/env bash
# What the program costs while the user only looks at it: the real program
# of a build (tools/run.sh's, by default) on its own Xvfb desktop
# (../shared/tools/desktop.sh) against the simulators on free ports, logged
# in as a user would (the verification code read off the dialog's picture),
# a day K-line opened with the keys (an item code, Enter, F5) and the
# pointer parked over the chart. The process's CPU time (all its threads,
# from /proc, in nanoseconds) is then read over windows of SECONDS, ROUNDS
# times while the quote simulator pushes, and ROUNDS times more with the
# quote simulator stopped (SIGSTOP: the link stays up, nothing arrives).
# Each line gives the share of one core, the wake-ups a second (voluntary
# context switches of all threads, and of the user-interface thread) and
# the machine's load average at the end of the window; the last lines give
# min / median / max of each phase.
#
#   bench/idle/idle_cpu.sh [--build DIR] [--rounds N] [--seconds S] [--shots DIR] [--threads]
#                          [--timeshare] [--pointer-outside]
#
# --timeshare leaves the item on the chart view's time-share page (Enter
# alone) in place of the day K-line; --pointer-outside parks the pointer
# outside the chart view (over the trading window below it).
# --shots saves a picture of the screen after the login and with the K-line
# open, to see that the run shows what it should; --threads adds, after
# each window, each thread's share and wake-ups, to see who spends it.
# Everything it starts is stopped at the end; its scratch folder is removed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build}
rounds=5
seconds=30
shots=
threads=
timeshare=
outside=
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --shots) shots=$(mkdir -p "$2" && cd "$2" && pwd); shift 2 ;;
    --threads) threads=1; shift ;;
    --timeshare) timeshare=1; shift ;;
    --pointer-outside) outside=1; shift ;;
    *) sed -n '2,25p' "$0" >&2; exit 2 ;;
  esac
done
bin=$build/bin
for need in ZEB sim_quote sim_trade sim_balance sim_custody; do
  [ -x "$bin/$need" ] || { echo "idle_cpu: $bin/$need is missing (build zeb_run)" >&2; exit 2; }
done
desktop=$root/../../shared/tools/desktop.sh
[ -x "$desktop" ] || desktop=/work/shared/tools/desktop.sh

source "$root/tools/temp-dir.sh"
work=$(make_temp_dir zeb_idle)
pids=()
display=
finish() {
  local status=$?
  for p in "${pids[@]}"; do kill -CONT "$p" 2>/dev/null || true; kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "$display" ] && TMPDIR=$work "$desktop" stop
  remove_temp_dir "$work" zeb_idle
  exit $status
}
trap finish EXIT INT TERM
say() { echo "idle_cpu: $*" >&2; }

# ---- The desktop, on a display nobody uses ----
for n in $(seq 71 99); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || { say "no free display between :71 and :99"; exit 1; }
eval "$(TMPDIR=$work "$desktop" start "$display")"
export DISPLAY

# ---- The simulators, on free ports ----
read -r quote trade balance custody < <(python3 -c '
import socket
held = [socket.socket() for _ in range(4)]
for s in held: s.bind(("127.0.0.1", 0))
print(*[s.getsockname()[1] for s in held])')
mkdir -p "$work/logs" "$work/prog/tradecerts"
"$bin/sim_quote" --port "$quote" --log "$work/logs/quote.log" & quote_pid=$!
pids+=("$quote_pid")
"$bin/sim_trade" --port "$trade" --cert-dir "$work/prog/tradecerts" --log "$work/logs/trade.log" &
pids+=($!)
"$bin/sim_balance" --port "$balance" --trade-port "$trade" --quote-port "$quote" \
  --log "$work/logs/balance.log" & pids+=($!)
"$bin/sim_custody" --port "$custody" --log "$work/logs/custody.log" & pids+=($!)
listening() { grep -q ":$(printf '%04X' "$1") 00000000:0000 0A" /proc/net/tcp 2>/dev/null; }
for port in "$quote" "$trade" "$balance" "$custody"; do
  for _ in $(seq 100); do listening "$port" && break; sleep 0.1; done
  listening "$port" || { say "nothing listens on 127.0.0.1:$port"; exit 1; }
done

# ---- The program's folder, pointing at them ----
prog=$work/prog
for f in ZEB Novarel sysset.ini normalcmd.dat zeb.ini "$bin"/lib*.so; do cp -p "$bin/$(basename "$f")" "$prog/"; done
for d in BLOCK INDEX INTERFACE UIInterface formula; do cp -rp "$bin/$d" "$prog/"; done
python3 - "$prog/zeb.ini" "$quote" "$trade" "$balance" "$custody" "$prog/tradecerts/client.key" <<'PY'
import re, sys
path, quote, trade, balance, custody, key = sys.argv[1:]
want = {("QUOTE", "ServerPort"): quote, ("TRADE", "ServerPort"): trade,
        ("BALANCE", "SERVERPORT1"): balance, ("TRADESERVER", "EKEYPATH"): key,
        ("UPDATE", "UPDATESERVER"): ""}
out, section = [], ""
for line in open(path, "rb").read().split(b"\r\n"):
    text = line.decode("latin-1")
    if text.startswith("["):
        section = text.strip("[]")
    name = text.split("=", 1)[0]
    if (section, name) in want:
        text = name + "=" + want[(section, name)]
    text = re.sub(r"127\.0\.0\.1:19320", "127.0.0.1:" + custody, text)
    out.append(text.encode("latin-1"))
open(path, "wb").write(b"\r\n".join(out))
PY
mkdir -p "$work/data" "$work/config" "$work/appdata" "$work/run"
chmod 700 "$work/run"

# ---- The program, logged in ----
(cd "$prog" && exec env QT_QPA_PLATFORM=xcb XDG_DATA_HOME="$work/data" \
  XDG_CONFIG_HOME="$work/config" ZEB_APPDATA="$work/appdata" XDG_RUNTIME_DIR="$work/run" \
  ./ZEB >"$work/logs/zeb.log" 2>&1) & zeb=$!
pids+=("$zeb")
wait_window() {  # wait_window WHAT SECONDS COMMAND...: the first window the command finds
  local what=$1 limit=$2 found
  shift 2
  for _ in $(seq $((limit * 4))); do
    found=$("$@" 2>/dev/null | head -1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    kill -0 "$zeb" 2>/dev/null || { say "the program ended before $what"; exit 1; }
    sleep 0.25
  done
  say "no $what within $limit s"
  exit 1
}
login=$(wait_window "login dialog" 60 xdotool search --onlyvisible --pid "$zeb")
sleep 1
import -window "$login" -depth 8 "ppm:$work/login.ppm"
code=$(python3 "$root/bench/idle/read_login_code.py" "$work/login.ppm" "$root")
xdotool windowactivate --sync "$login" 2>/dev/null || true
xdotool mousemove --window "$login" 295 191 click 1 && xdotool type --delay 30 pass
xdotool mousemove --window "$login" 245 223 click 1 && xdotool type --delay 30 "$code"
xdotool mousemove --window "$login" 245 355 click 1
frame=$(wait_window "main frame" 90 xdotool search --onlyvisible --pid "$zeb" --name ZEB)
sleep 3
[ -n "$shots" ] && "$desktop" shot "$shots/idle-1-frame.png"

# ---- A day K-line, the pointer parked over it ----
xdotool windowactivate --sync "$frame" 2>/dev/null || true
eval "$(xdotool getwindowgeometry --shell "$frame")"
xdotool mousemove $((X + 40)) $((Y + 120)) click 1
sleep 0.5
xdotool type --delay 80 602001
sleep 1
xdotool key Return
sleep 2
[ -z "$timeshare" ] && xdotool key F5
sleep 3
xdotool mousemove $((X + (WIDTH - 250) / 2)) $((Y + HEIGHT / 4))
if [ -n "$outside" ]; then
  sleep 1
  # The frame fills the desktop: outside the chart is over the trading
  # window's empty space below it.
  xdotool mousemove $((X + WIDTH * 3 / 4)) $((Y + HEIGHT * 9 / 10))
fi
sleep 5
[ -n "$shots" ] && "$desktop" shot "$shots/idle-2-kline.png"

# ---- CPU time and wake-ups over the windows ----
# Each thread's time on a processor (nanoseconds) and wake-ups (voluntary
# context switches) are sampled every second; a window adds up each
# thread's increments, a thread born in it from nothing, so the time of
# threads that come and go within it counts too (all but the last second
# of one that ends). The process's clock ticks from /proc/PID/stat (10 ms
# each, ended threads included) are given beside it as a check.
sample() {  # one line a thread: id, nanoseconds on a processor, wake-ups, name
  local t
  for t in /proc/"$zeb"/task/*; do
    printf '%s %s %s %s\n' "${t##*/}" "$(cut -d' ' -f1 "$t/schedstat")" \
      "$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status")" "$(tr ' ' _ <"$t/comm")"
  done 2>/dev/null
}
ticks() { awk '{ print $14 + $15 }' /proc/"$zeb"/stat; }
measure() {  # measure PHASE: ROUNDS windows; one line each, then min / median / max
  local phase=$1 shares=()
  for r in $(seq "$rounds"); do
    local t0 t1 load line
    : >"$work/samples"
    t0=$(ticks)
    for i in $(seq 0 "$seconds"); do
      { echo "sample $i"; sample; } >>"$work/samples"
      [ "$i" -lt "$seconds" ] && sleep 1
    done
    t1=$(ticks)
    kill -0 "$zeb" 2>/dev/null || { say "the program ended during the measurement"; exit 1; }
    load=$(cut -d' ' -f1-3 /proc/loadavg)
    line=$(awk -v s="$seconds" -v ui="$zeb" -v ticks="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" \
      -v list="$threads" -v phase="$phase" -v round="$r" -v load="$load" '
      $1 == "sample" { first = $2 == 0; next }
      {
        if (!first) {
          dn = ($1 in ns) ? $2 - ns[$1] : $2
          dw = ($1 in w) ? $3 - w[$1] : $3
          if (dn > 0) { cpu[$1] += dn; total += dn }
          if (dw > 0) { wake[$1] += dw; wakes += dw }
        }
        ns[$1] = $2; w[$1] = $3; name[$1] = $4
      }
      END {
        printf "%-10s round %d: %6.3f %% of a core (ticks %.2f %%), %5.1f wake-ups/s (user-interface thread %5.1f), load %s\n",
          phase, round, total / (s * 1e7), ticks / hz / s * 100, wakes / s, wake[ui] / s, load
        if (list) for (t in cpu) if (cpu[t] > 0 || wake[t] > 0)
          printf "    thread %-8s %-16s %7.3f %% %7.1f wake-ups/s\n", t, name[t], cpu[t] / (s * 1e7), wake[t] / s
      }' "$work/samples")
    echo "$line"
    shares+=("$(echo "$line" | head -1 | sed -E 's/.*: +([0-9.]+) % of a core.*/\1/')")
  done
  printf '%s\n' "${shares[@]}" | sort -g | awk -v p="$phase" -v c="$(nproc)" \
    '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
       printf "%-10s min / median / max: %.3f / %.3f / %.3f %% of a core (%d rounds, %d cores)\n", p, v[1], m, v[NR], NR, c }'
}
measure pushes
kill -STOP "$quote_pid"
sleep 5
measure no-pushes
kill -CONT "$quote_pid"
