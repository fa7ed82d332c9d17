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
source "$(dirname "$0")/bench_setup.sh"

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
