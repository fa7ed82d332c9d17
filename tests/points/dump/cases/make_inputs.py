#!/usr/bin/python3
"""Makes the inputs of the point dump and alignment profile cases.

Run with Debian's python3-ezdxf (apt-get install python3-ezdxf):
    /usr/bin/python3 tests/points/dump/cases/make_inputs.py
Survey points are ZTNODE inserts as the point plug-in cases make them
(tests/points/cases/make_drawings.py: attributes PNT, ELEV, DESC). Each case
folder gets the drawings and triangle files listed below (those several
cases share once in tests/fixtures/, see tests/e2e/caseinputs.py); the
survey_coordinates case gets the same drawing and TIN moved by
(500000, 4500000). Handles are fixed by ezdxf's order of creation; the
scripts pick the alignments by the handles this script prints.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "cases"))
import ezdxf  # noqa: E402
from make_drawings import addnode, drawing  # noqa: E402

sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "e2e"))
from caseinputs import CaseInputs, dxf_bytes  # noqa: E402

SURVEY = (500000.0, 4500000.0)

# The dump's order rules: numbers out of order, two points numbered 5 (the
# later one in the drawing is selected later, so it is written first), a gap
# up to 1000, a number followed by letters, a number after a blank, a text
# without a number (0), a negative number, a number of 2,000,000,000 and a
# number text longer than 32 characters (31 zeros and "12": the 32 characters
# read hold "0...01"); coordinates that round at the fourth decimal.
DUMPPOINTS = [
    ("3", "", "C", (3.0, 30.0, 103.0)),
    ("1", "", "A", (1.23456, 10.0, 101.0)),
    ("2", "", "B", (-0.00004, 20.00005, 102.99995)),
    ("5", "", "FIVE, DRAWN FIRST", (5.0, 50.0, 105.0)),
    ("1000", "", "K", (1000.0, 1000.5, 110.0)),
    ("5", "", "FIVE, DRAWN LATER", (5.5, 55.0, 105.5)),
    ("12A", "", "", (12.0, 120.0, 112.0)),
    (" 7", "", "", (7.0, 70.0, 107.0)),
    ("BM", "", "", (0.0, 0.0, 0.0)),
    ("-4", "", "", (-4.0, -40.0, 96.0)),
    ("2000000000", "", "", (20.0, 200.0, 120.0)),
    ("0" * 31 + "12", "", "", (31.0, 310.0, 131.0)),
]


def tinz(x, y):
    """Grid vertex elevations: a tilted plane with a bump every few vertices,
    so that neighbouring triangles lie in different planes."""
    i, j = int(round(x / 5)), int(round((y + 10) / 5))
    return 100 + 0.5 * x + 0.1 * y + 0.25 * ((3 * i + 5 * j) % 4)


def tin(dx, dy):
    """A TIN on a 5-unit grid over x 0..30, y -10..10: two triangles a cell,
    clockwise seen from above, one a line in "%lf" form."""
    lines = []
    for i in range(6):
        for j in range(4):
            x0, y0 = 5 * i, -10 + 5 * j
            a, b, c, d = (x0, y0), (x0, y0 + 5), (x0 + 5, y0 + 5), (x0 + 5, y0)
            for tri in ((a, b, c), (a, c, d)):
                lines.append(" ".join("%f %f %f" % (p[0] + dx, p[1] + dy, tinz(*p))
                                      for p in tri))
    return "\n".join(lines) + "\n"


# Alignments (x, y, bulge of the segment that starts there). MAIN starts and
# ends inside the TIN and has arcs of bulge 0.5, 1 (half circle) and 1.5 and a
# negative one; OUTSIDE starts west of the TIN; INSIDE lies in one triangle.
MAIN = [(1, -1, 0), (8, -1, 0.5), (14, 2, 1.0), (18, 2, 1.5), (22, -4, -0.4), (27, -6, 0)]
OUTSIDE = [(-5, 3, 0), (12, 3, -0.7), (21, 7, 0)]
INSIDE = [(1, 2, 0), (2, 3.5, 0)]


def profiledrawing(dx, dy):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    handles = {}

    def lw(name, verts):
        e = msp.add_lwpolyline([(x + dx, y + dy, 0, 0, b) for x, y, b in verts],
                               format="xyseb")
        handles[name] = e.dxf.handle

    lw("main", MAIN)
    p = msp.add_polyline2d([(x + dx, y + dy) for x, y, _ in MAIN])
    for v, (_, _, b) in zip(p.vertices, MAIN):
        v.dxf.bulge = b
    handles["main as POLYLINE"] = p.dxf.handle
    lw("outside", OUTSIDE)
    lw("inside", INSIDE)
    handles["line"] = msp.add_line((dx, dy), (dx + 30, dy + 10)).dxf.handle
    return doc, handles


def moved(points, d):
    return [(n, e, s, (p[0] + d[0], p[1] + d[1], p[2])) for n, e, s, p in points]


# Points of a terrain for the round trip: a jittered 6 x 5 grid on a slope,
# numbered in a shuffled order.
def terrainpoints():
    pts = []
    for k in range(30):
        i, j = k % 6, k // 6
        x = 10 * i + (3 * k % 7) * 0.5
        y = 10 * j + (5 * k % 11) * 0.25
        z = 50 + 0.3 * x - 0.2 * y + (k % 4) * 0.125
        pts.append((str((k * 7) % 30 + 1), "", "", (x, y, z)))
    return pts


INPUTS = CaseInputs("points_dump")


def write(case, name, text, fixture=None):
    INPUTS.add(os.path.join(HERE, case), name, text, fixture)


def save(case, name, doc, fixture=None):
    write(case, name, dxf_bytes(doc), fixture)


def main():
    ezdxf.options.write_fixed_meta_data_for_testing = True
    for case in ("dump", "dump_refusals", "tables", "release15_dump", "release15_tables"):
        save(case, "points.dxf", drawing(DUMPPOINTS))
    # The empty drawing of the point plug-in cases (make_drawings.py).
    for case in ("dump_refusals", "release15_dump"):
        save(case, "empty.dxf", drawing([]), "points/empty.dxf")
    # An earlier file of the name chosen: replaced, not appended to.
    for case in ("dump", "release15_dump"):
        write(case, "dump.dat", "an earlier file\nof two lines\n")
    save("survey_coordinates", "points.dxf", drawing(moved(DUMPPOINTS, SURVEY)))
    save("roundtrip", "terrain.dxf", drawing(terrainpoints()))
    for case, d in (("profile", (0, 0)), ("release15_profile", (0, 0)),
                    ("survey_coordinates", SURVEY)):
        doc, handles = profiledrawing(*d)
        save(case, "alignments.dxf", doc)
        write(case, "site.tin", tin(*d))
        write(case, "notnumbers.tin", tin(*d).replace("\n", "\nTIN\n", 1))
        print(case, handles)
    INPUTS.write()


if __name__ == "__main__":
    main()
