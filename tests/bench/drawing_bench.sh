#!/bin/bash
# Time and peak memory of the commands that fill cadhost's drawing, and of
# saving it as DXF, on random points of the sizes given:
#
#   tests/bench/drawing_bench.sh [BUILD] [N...]      (default: build 100000 1000000)
#
# For each N it makes the points (tests/bench/makepoints.py): random points
# for an existing and a proposed surface, and a survey-like set on rolling
# ground for the contours; triangulates the three once, then runs each
# command in a fresh cadhost and reports its wall seconds and peak resident
# memory (/usr/bin/time -v): showtin (the TIN as 3DFACEs), rmesh (the grid
# mesh), volumes (grid cut/fill), smoothed contours (1 m, index 5 m) alone,
# and the same with the drawing saved (the save's cost is the difference of
# the last two).
# A benchmark, not a test: the figures depend on the machine and its load.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000)
cadhost=$build/host/cadhost
plugins=$build/plugins
[ -x "$cadhost" ] || { echo "no cadhost in $build (build first)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CADHOST_PLUGIN_PATH=$plugins TEMP=$work TMPDIR=$work

# Runs a script in the work folder; prints "name seconds MiB".
measure() {
  local name=$1 script=$2
  printf '%s' "$script" > "$work/bench.scr"
  (cd "$work" && /usr/bin/time -v "$cadhost" bench.scr > bench.out 2> time.txt) || {
    echo "$name failed:" >&2; tail -n 20 "$work/bench.out" "$work/time.txt" >&2; exit 1; }
  local secs kib
  secs=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0;
                     for (i = 1; i <= n; ++i) s = s * 60 + t[i]; print s}' "$work/time.txt")
  kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
  printf '%-22s %8.2f s %8.1f MiB\n' "$name" "$secs" "$(echo "$kib / 1024" | bc -l)"
}

for n in "${sizes[@]}"; do
  echo "== $n random points"
  python3 "$here/makepoints.py" random "$n" "$work/existing.dat"
  # The proposed surface: the same ground raised and tilted.
  awk '{printf "%s %s %.6f\n", $1, $2, $3 + 2 + $1 / 500}' "$work/existing.dat" > "$work/proposed.dat"
  python3 "$here/makepoints.py" survey "$n" "$work/survey.dat"
  measure "triangulate (setup)" '(xload "srf")
(srfopen "proposed.dat")
triangulate
accept
(srfopen "survey.dat")
triangulate
accept
(srfopen "existing.dat")
triangulate
accept
'
  open='(xload "srf")
(srfopen "existing.dat")
'
  measure showtin "${open}showtin
accept
"
  measure rmesh "${open}rmesh
accept
"
  measure volumes '(xload "srf")
volumes
exist_tin=existing.dat
proposed_tin=proposed.dat
accept
'
  contours='(xload "srf")
(srfopen "survey.dat")
contours
SomeRounding
interval=1
iinterval=5
accept
'
  measure "contours smoothed" "$contours"
  measure "contours + save" "${contours}save
contours.dxf
"
  ls -l "$work/contours.dxf" | awk '{printf "%-22s %8.1f MiB of DXF\n", "", $5 / 1048576}'
  rm -f "$work"/*.dxf
done
