# Shared set-up of the command benchmarks, sourced by them after `set -euo
# pipefail`: the build to time (first argument, default build/), the point
# counts (the other arguments, default 100000 1000000), a private work folder
# that is removed at the end, and `measure NAME SCRIPT`, which runs the
# script in a fresh cadhost in the work folder and prints the wall seconds,
# the processor seconds (user + system) and the peak resident memory from
# /usr/bin/time. On a loaded machine the processor seconds are the steadier
# figure.
here=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000)
cadhost=$build/host/cadhost
[ -x "$cadhost" ] || { echo "no cadhost in $build (build first)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CADHOST_PLUGIN_PATH=$build/plugins TEMP=$work TMPDIR=$work

measure() {
  local name=$1 script=$2
  printf '%s' "$script" > "$work/bench.scr"
  (cd "$work" && /usr/bin/time -f '%e %U %S %M' -o time.txt "$cadhost" bench.scr > bench.out) || {
    echo "$name failed:" >&2; tail -n 20 "$work/bench.out" >&2; exit 1; }
  read -r wall user sys kib < "$work/time.txt"
  printf '%-24s %8.2f s wall %8.2f s cpu %8.1f MiB\n' "$name" "$wall" \
    "$(echo "$user + $sys" | bc -l)" "$(echo "$kib / 1024" | bc -l)"
}
