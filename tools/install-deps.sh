#!/usr/bin/env bash
# Installs the Debian packages of tools/packages.txt that are not installed
# yet. It says each step in one line (what it installs, then done); the
# package manager's own output goes to a log file that the line names,
# shown only when a step fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
mapfile -t wanted < <(grep -v '^\s*#' "$here/packages.txt" | sed '/^\s*$/d')
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi
logs="${BUILD_DIR:-$root/build}/logs"
mkdir -p "$logs"
log="$logs/install-deps.log"
: >"$log"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
# One step: its line, its output to the log, the log's end when it fails.
step() {
  local what=$1
  shift
  echo "install-deps: $what (output in $log)"
  if ! "$@" >>"$log" 2>&1; then
    echo "install-deps: failed while $what; the end of $log:" >&2
    tail -n 20 "$log" >&2
    exit 1
  fi
}
step "updating the package lists" "${sudo_cmd[@]}" apt-get update
step "installing ${missing[*]}" "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "${missing[@]}"
echo "install-deps: done"
