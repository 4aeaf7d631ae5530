# Sourced by the scripts that need a scratch folder. make_temp_dir PREFIX
# makes a fresh folder directly under the temporary folder ($TMPDIR, or
# /tmp) and prints its absolute path; remove_temp_dir PATH PREFIX removes
# such a folder, and only such a one: absolute, directly under the
# temporary folder, named PREFIX.XXXXXX as made here, a folder and not a
# link. Anything else (an empty or relative path, a path climbing out) is
# left alone and said on stderr.
temp_base() {
  local base=${TMPDIR:-/tmp}
  while [ "${#base}" -gt 1 ] && [ "${base%/}" != "$base" ]; do base=${base%/}; done
  printf '%s' "$base"
}

make_temp_dir() {
  local base
  base=$(temp_base)
  case "$base" in
    /?*) ;;
    *) echo "the temporary folder is not an absolute path: '$base'" >&2; return 1 ;;
  esac
  mktemp -d "$base/$1.XXXXXX"
}

remove_temp_dir() {
  local dir=$1 prefix=$2 base name
  base=$(temp_base)
  name=$(basename -- "$dir")
  if [ -z "$dir" ] || [ "$(dirname -- "$dir")" != "$base" ] || [ "$base" = / ] ||
      ! [[ $name =~ ^[A-Za-z0-9_-]+\.[A-Za-z0-9]{6}$ ]] || [ "${name%.*}" != "$prefix" ] ||
      [ -L "$dir" ]; then
    echo "left alone, not a temporary folder made here: '$dir'" >&2
    return 0
  fi
  [ -d "$dir" ] || return 0
  rm -rf -- "$dir"
}
