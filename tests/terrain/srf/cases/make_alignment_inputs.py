#!/usr/bin/env python3
"""Writes the drawings of the ztexsec cases at large coordinates and along
near-straight arcs (run with /usr/bin/python3, which has ezdxf).

ztexsec_state_plane: an LWPOLYLINE from (2000000.4, 16999999) to
(2000000.4, 17000002), across the one edge of zttin.asc at northing 17
million. ztexsec_flat_arc: a straight run drawn as arcs of bulge 1e-13 and
-1e-16, as other programs write straight segments, over the plane TIN of
the ztexsec cases.
"""
import ezdxf


def drawing(path, points, fmt="xy"):
    doc = ezdxf.new("R2000")
    doc.modelspace().add_lwpolyline(points, format=fmt)
    doc.saveas(path)


drawing("ztexsec_state_plane/input/drawing.dxf", [(2000000.4, 16999999), (2000000.4, 17000002)])
drawing("ztexsec_flat_arc/input/drawing.dxf",
        [(1, -1, 0, 0, 1e-13), (16, 3.5, 0, 0, -1e-16), (28, -6.2, 0, 0, 0)], "xyseb")
