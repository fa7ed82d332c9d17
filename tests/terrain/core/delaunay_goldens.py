#!/usr/bin/env python3
"""Checks the expected triangle files of the end-to-end cases for the
empty-circle property, in exact rational arithmetic and without the code's
own predicates: no point of the case's point file lies strictly inside the
circumcircle of any triangle. A point on a circle is allowed: four cocircular
points have two Delaunay triangulations, and srf and SRFsrf2000 choose
differently.

Numbers are read as doubles (as the programs read them) and then taken
exactly as fractions; the circumcentre is solved exactly from the
perpendicular bisectors. Each triangle must also turn clockwise, have its
vertices among the case's points, and not be degenerate.

Every golden below is unconstrained Delaunay, or unconstrained Delaunay with
triangles removed by boundary clipping (removing triangles keeps the
property of the others). A case whose fault lines were forced in would be
constrained and does not belong in this list. Of the cases with a fault file
here, one has a fault whose ends are no points, which the triangulation
passes over (the check makes sure of that), the other a fault along edges
the triangulation has without it. Not listed: the expected triangle files of
a run broken off and of collinear points, which are the earlier file left as
it was, not a triangulation of the case's points.

    delaunay_goldens.py [--tests TESTS_FOLDER]
"""
import argparse
import os
import sys
from fractions import Fraction

# (expected triangle file, the case's point file, fault file or None), all
# relative to the tests folder.
GOLDENS = [
    # srf, the plain triangulation of 37 points.
    ("terrain/srf/cases/triangulate_plain/expected/site.tin",
     "fixtures/terrain/site.dat", None),
    # The same points at survey coordinates.
    ("terrain/srf/cases/triangulate_survey_coordinates/expected/site.tin",
     "fixtures/terrain/site_survey.dat", None),
    # Clipped to a boundary with a void; the fault is passed over.
    ("terrain/srf/cases/triangulate_faults_boundary/expected/site.tin",
     "fixtures/terrain/site.dat",
     "terrain/srf/cases/triangulate_faults_boundary/input/site.flt"),
    # Clipped by a boundary through TIN vertices, by each build.
    ("terrain/srf/cases/triangulate_boundary_through_vertices/expected/grid.tin",
     "fixtures/terrain/grid.dat", None),
    ("terrain/srf/cases/triangulate_boundary_through_vertices/expected/grid2.tin",
     "fixtures/terrain/grid.dat", None),
    # Elevation presets that keep every shot, by each build.
    ("terrain/srf/cases/triangulate_elevation_presets/expected/site.tin",
     "fixtures/terrain/elevation_presets.dat", None),
    ("terrain/srf/cases/triangulate_elevation_presets/expected/site2.tin",
     "fixtures/terrain/elevation_presets.dat", None),
    # A fault along edges the plain triangulation already has: the files are
    # the plain ones (the case's check.py compares them byte for byte), so
    # unconstrained Delaunay.
    ("terrain/srf/cases/triangulate_fault_along_edges/expected/faulted.tin",
     "fixtures/terrain/fault_along_edges.dat", None),
    ("terrain/srf/cases/triangulate_fault_along_edges/expected/faulted2.tin",
     "fixtures/terrain/fault_along_edges.dat", None),
    # SRFsrf2000 on the same 37 points.
    ("terrain-acad2000/cases/all_functions/expected/site.tin",
     "fixtures/terrain/site.dat", None),
    # A plan position given three times, by each build.
    ("terrain-acad2000/cases/repeated_position/expected/srf.tin",
     "fixtures/terrain/repeated_position.dat", None),
    ("terrain-acad2000/cases/repeated_position/expected/arx.tin",
     "fixtures/terrain/repeated_position.dat", None),
    # The unit square's four cocircular corners: either diagonal is Delaunay.
    ("terrain-acad2000/cases/unit_square/expected/square.tin",
     "fixtures/terrain/unit_square.dat", None),
    ("terrain-acad2000/cases/unit_square/expected/square2.tin",
     "fixtures/terrain/unit_square.dat", None),
]

SNAP = 0.1  # a fault end this close to a point is moved onto it


def exact(text):
    return Fraction(float(text))


def numbers(path, per_record):
    """The records of a file of numbers, `per_record` numbers each."""
    records = []
    with open(path, encoding="ascii") as f:
        for line in f:
            fields = line.split()
            if not fields:
                continue
            if len(fields) != per_record:
                raise ValueError("%s: a record of %d numbers: %r" % (path, len(fields), line))
            records.append([exact(v) for v in fields])
    return records


def circumcentre(a, b, c):
    """Centre of the circle through a, b, c (plan), or None when collinear."""
    a11, a12 = 2 * (b[0] - a[0]), 2 * (b[1] - a[1])
    a21, a22 = 2 * (c[0] - a[0]), 2 * (c[1] - a[1])
    r1 = b[0] ** 2 + b[1] ** 2 - a[0] ** 2 - a[1] ** 2
    r2 = c[0] ** 2 + c[1] ** 2 - a[0] ** 2 - a[1] ** 2
    det = a11 * a22 - a12 * a21
    if det == 0:
        return None
    return ((r1 * a22 - a12 * r2) / det, (a11 * r2 - r1 * a21) / det)


def distance2(p, q):
    return (p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2


def check(tests, tin, datfile, faultfile):
    """The problems found with one golden."""
    problems = []
    points = {(p[0], p[1]) for p in numbers(os.path.join(tests, datfile), 3)}
    triangles = [[(r[0], r[1]), (r[3], r[4]), (r[6], r[7])]
                 for r in numbers(os.path.join(tests, tin), 9)]
    if not triangles:
        problems.append("no triangles")
    if faultfile:
        for f in numbers(os.path.join(tests, faultfile), 6):
            for end in ((f[0], f[1]), (f[3], f[4])):
                if any(distance2(end, p) <= Fraction(SNAP) ** 2 for p in points):
                    problems.append("fault end %s is a point: the triangulation is constrained"
                                    % (tuple(map(float, end)),))
    for n, (a, b, c) in enumerate(triangles, 1):
        where = "triangle %d %s" % (n, [tuple(map(float, v)) for v in (a, b, c)])
        for v in (a, b, c):
            if v not in points:
                problems.append("%s: vertex %s is no point of %s" % (where, tuple(map(float, v)),
                                                                     datfile))
        area2 = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
        if area2 >= 0:
            problems.append("%s: not clockwise" % where)
        centre = circumcentre(a, b, c)
        if centre is None:
            continue
        r2 = distance2(a, centre)
        for p in points:
            if distance2(p, centre) < r2:
                problems.append("%s: point %s strictly inside its circumcircle"
                                % (where, tuple(map(float, p))))
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tests", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."),
                    help="the tests folder (default: the one holding this script)")
    a = ap.parse_args()
    failed = 0
    for tin, datfile, faultfile in GOLDENS:
        problems = check(a.tests, tin, datfile, faultfile)
        print("%s: %s" % (tin, "Delaunay" if not problems else "%d problem(s)" % len(problems)))
        for p in problems:
            print("  " + p)
        failed += bool(problems)
    print("%d triangle files checked, %d with problems" % (len(GOLDENS), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
