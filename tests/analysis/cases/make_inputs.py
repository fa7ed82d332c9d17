#!/usr/bin/env python3
"""Writes the input files of the analysis cases at the origin.

Triangle files are written as the terrain model writes them: nine numbers
with six decimals a line, vertices clockwise seen from above. Rerun after
changing a surface here, then `run_case.py --update` the origin cases, read
the goldens, and run make_survey_cases.py. A file several cases share is
kept once in tests/fixtures/analysis/ (see tests/e2e/caseinputs.py).
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
from caseinputs import CaseInputs  # noqa: E402

INPUTS = CaseInputs("analysis")


def line(tri):
    return " ".join("%f %f %f" % v for v in tri) + "\n"


def clockwise(tri):
    (x1, y1, _), (x2, y2, _), (x3, y3, _) = tri
    return (x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1) < 0


def write(case, name, tris, last_line_end=True):
    text = "".join(line(t) for t in tris)
    if not last_line_end:
        text = text.rstrip("\n")
    for t in tris:
        assert clockwise(t), (name, t)
    writetext(case, name, text)


def writetext(case, name, text):
    INPUTS.add(os.path.join(HERE, case), name, text)


def legs10(z):
    """The triangle with legs of 10 at the origin, level at z."""
    return [((0, 0, z), (0, 10, z), (10, 0, z))]


def grid(xs, ys, z, flip=lambda i, j: False):
    """Cells between the given vertex columns and rows, each split by a
    diagonal (from lower left to upper right unless flip says otherwise)."""
    tris = []
    for j in range(len(ys) - 1):
        for i in range(len(xs) - 1):
            x0, x1, y0, y1 = xs[i], xs[i + 1], ys[j], ys[j + 1]
            p = lambda x, y: (x, y, z(x, y))
            if not flip(i, j):
                tris.append((p(x0, y0), p(x0, y1), p(x1, y1)))
                tris.append((p(x0, y0), p(x1, y1), p(x1, y0)))
            else:
                tris.append((p(x0, y0), p(x0, y1), p(x1, y0)))
                tris.append((p(x0, y1), p(x1, y1), p(x1, y0)))
    return tris


def main():
    # Overlay volumes: the worked examples of one triangle.
    c = "volumes_worked_examples"
    for z in (0, 1, 2, 3):
        write(c, "level%d.tin" % z, legs10(z))
    write(c, "below_existing.tin", legs10(-3))
    write(c, "below_proposed.tin", legs10(-1))
    # One triangle listed from two start vertices: every edge shared.
    write(c, "shared_existing.tin", [((89.2, 11.9, 100), (18.9, 13.5, 100), (89.5, 71.0, 100))])
    write(c, "shared_proposed.tin", [((18.9, 13.5, 101), (89.5, 71.0, 101), (89.2, 11.9, 101))])

    c = "volumes_files"
    write(c, "zero.tin", legs10(0))
    write(c, "one.tin", legs10(1))
    write(c, "empty.tin", [])
    # The second triangle has no line end: it is not read.
    write(c, "noend.tin", legs10(1) + [((0, 10, 5), (10, 10, 5), (10, 0, 5))], last_line_end=False)
    writetext(c, "text.tin", line(legs10(1)[0]) + "0 10 1 ten 10 1 10 0 1\n")

    # Two surfaces of their own triangulations, crossing each other, over
    # squares that overlap in part (x and y from 5 to 30).
    c = "volumes_surfaces"
    ground = lambda x, y: round(100 + 0.1 * x + 0.05 * y + 0.8 * math.sin(x / 7) * math.cos(y / 9), 2)
    pad = lambda x, y: round(102.5 + 0.02 * x - 0.01 * y, 2)
    write(c, "ground.tin", grid([0, 10, 20, 30], [0, 10, 20, 30], ground, lambda i, j: (i + j) % 2 == 1))
    write(c, "pad.tin", grid([5, 20, 35], [5, 20, 35], pad, lambda i, j: True))

    # Sections and spot elevations: a strip of three cells, z = 1 + 0.1 x + 0.1 y.
    plane = lambda x, y: round(1 + 0.1 * x + 0.1 * y, 6)
    strip = grid([-2, 4, 12, 22], [0, 10], plane)
    c = "sections"
    write(c, "grid.tin", strip)
    writetext(c, "proj.exd",
              "10,100,0,5,20,5\n"          # ends at -10 and 10, crossings from -9 to 7
              "0.5,110,14,1,15,1.5\n"      # inside one triangle: right end only
              "2.5,120,-5,5,0,5\n"         # left end outside: one crossing, twice
              "1,130,30,30,40,40\n")       # outside the TIN: "X" and the message
    writetext(c, "second.exd", "10,200,0,5,20,5")  # no line end: no block

    c = "sections_files"
    write(c, "grid.tin", strip)
    writetext(c, "text.tin", line(strip[0]) + "1 2 3 4 5 6 7 8 x9\n")
    writetext(c, "locked.exd", "10,100,0,5,20,5\n")
    writetext(c, os.path.join("locked.exs", "README"), "A folder where the section file would go.\n")
    writetext(c, "empty.exd", "")
    writetext(c, "malformed.exd", "10,100,0,5,20,5\n10 ,100,0,5,20,5\n10,100,0,5,20,5\n")

    c = "spot_elevations"
    write(c, "grid.tin", strip)
    # Two triangles over one plan, at 1 and at 5: both answer a pick.
    write(c, "overlap.tin", legs10(1) + legs10(5))
    INPUTS.write()


if __name__ == "__main__":
    main()
