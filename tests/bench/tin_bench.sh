#!/bin/bash
# Time and peak memory of the commands that make and read TINs, on point
# files of the sizes given:
#
#   tests/bench/tin_bench.sh [BUILD] [N...]      (default: build 100000 1000000)
#
# For each N: triangulate of random points (full digits) and of a survey-like
# set (UTM coordinates, 3 decimals), raw contours (1 m) of the survey TIN,
# and the overlay volumes (ztvolm) between two survey-like surfaces of N
# points each over the same ground. Each command runs in a fresh cadhost;
# the wall seconds, the processor seconds (user + system) and the peak
# resident memory come from /usr/bin/time. On a loaded machine the processor
# seconds are the steadier figure.
# A benchmark, not a test: the figures depend on the machine and its load.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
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

# Runs a script in the work folder; prints "name wall cpu MiB".
measure() {
  local name=$1 script=$2
  printf '%s' "$script" > "$work/bench.scr"
  (cd "$work" && /usr/bin/time -f '%e %U %S %M' -o time.txt "$cadhost" bench.scr > bench.out) || {
    echo "$name failed:" >&2; tail -n 20 "$work/bench.out" >&2; exit 1; }
  read -r wall user sys kib < "$work/time.txt"
  printf '%-24s %8.2f s wall %8.2f s cpu %8.1f MiB\n' "$name" "$wall" \
    "$(echo "$user + $sys" | bc -l)" "$(echo "$kib / 1024" | bc -l)"
}

triangulate() {
  printf '(xload "srf")\n(srfopen "%s")\ntriangulate\naccept\n' "$1"
}

for n in "${sizes[@]}"; do
  echo "== $n points"
  python3 "$here/makepoints.py" random "$n" "$work/random.dat"
  python3 "$here/makepoints.py" survey "$n" "$work/survey.dat"
  # A second survey of the same ground, other shots, the ground changed.
  awk 'BEGIN {srand(7)} {printf "%.3f %.3f %.3f\n", $1 + rand() - 0.5, $2 + rand() - 0.5, $3 + 1 + sin($1 / 90)}' \
    "$work/survey.dat" > "$work/proposed.dat"
  measure "triangulate random" "$(triangulate random.dat)"
  measure "triangulate survey" "$(triangulate survey.dat)"
  measure "triangulate proposed" "$(triangulate proposed.dat)" > /dev/null
  measure "contours raw 1 m" '(xload "srf")
(srfopen "survey.dat")
contours
NoRounding
interval=1
iinterval=5
accept
'
  measure "overlay ztvolm" '(xload "zt")
(ztvolm)
survey.tin
proposed.tin
'
done
