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
# memory (see bench_setup.sh): showtin (the TIN as 3DFACEs), rmesh (the grid
# mesh), volumes (grid cut/fill), smoothed contours (1 m, index 5 m) alone,
# and the same with the drawing saved (the save's cost is the difference of
# the last two).
# A benchmark, not a test: the figures depend on the machine and its load.
set -euo pipefail
source "$(dirname "$0")/bench_setup.sh"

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
