#!/usr/bin/env python3
"""Writes the inputs of the ztexsec cases (run with /usr/bin/python3, which has ezdxf).

zttin.asc: the edges of a TIN on a 5-unit grid over x 0..30, y -10..10 on the
plane z = 100 + 0.5 x + 0.1 y, each triangle's three edges in file order (so
shared edges appear twice, in both directions). drawing.dxf: the alignment,
an LWPOLYLINE (lwpolyline case) or a 3-D POLYLINE (polyline case) of three
arcs with bulges 0.5, 1 and 1.5 after a straight run. The survey case is the
lwpolyline case moved by (500000, 4500000). The edge file the two cases at
the origin share is kept once in tests/fixtures/terrain/. The bad edge files
case cuts along the lwpolyline with an edge file that is refused: its
first line is not finite.
"""
import os
import sys

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "e2e"))
from caseinputs import CaseInputs, dxf_bytes  # noqa: E402


def z(x, y):
    return 100 + 0.5 * x + 0.1 * y


def edges(dx, dy):
    lines = []
    for i in range(6):
        for j in range(4):
            x0, y0 = 5 * i, -10 + 5 * j
            a, b, c, d = (x0, y0), (x0, y0 + 5), (x0 + 5, y0 + 5), (x0 + 5, y0)
            for tri in ((a, b, c), (a, c, d)):
                for k in range(3):
                    p, q = tri[k], tri[(k + 1) % 3]
                    lines.append("%lf %lf %lf %lf %lf %lf" % (p[0] + dx, p[1] + dy, z(*p),
                                                            q[0] + dx, q[1] + dy, z(*q)))
    return "\n".join(lines) + "\n"


VERTS = [(1, -1, 0), (8, -1, 0.5), (14, 2, 1.0), (18, 2, 1.5), (22, -4, 0)]


def drawing(kind, dx=0, dy=0):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    if kind == "lw":
        msp.add_lwpolyline([(x + dx, y + dy, 0, 0, b) for x, y, b in VERTS], format="xyseb")
    else:
        p = msp.add_polyline2d([(x + dx, y + dy) for x, y, _ in VERTS])
        for v, (_, _, b) in zip(p.vertices, VERTS):
            v.dxf.bulge = b
    return doc


inputs = CaseInputs("terrain")
lwdrawing = dxf_bytes(drawing("lw"))  # the lwpolyline case's, shared
for case, kind, dx, dy in (("ztexsec_lwpolyline", "lw", 0, 0), ("ztexsec_polyline", "poly", 0, 0),
                           ("ztexsec_survey_coordinates", "lw", 500000, 4500000)):
    inputs.add(os.path.join(HERE, case), "zttin.asc", edges(dx, dy))
    inputs.add(os.path.join(HERE, case), "drawing.dxf",
               lwdrawing if case == "ztexsec_lwpolyline" else dxf_bytes(drawing(kind, dx, dy)))
bad = os.path.join(HERE, "ztexsec_bad_edge_files")
inputs.add(bad, "drawing.dxf", lwdrawing)
inputs.add(bad, "zttin.asc", "nan 0 1 10 0 2\n" + edges(0, 0))
inputs.write()
