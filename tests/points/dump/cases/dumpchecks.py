"""Checks shared by the point dump and profile cases' check.py scripts.

Run with /usr/bin/python3 (ezdxf). The geometry here is computed afresh in
Python, not taken from the plug-ins: the TIN surface by barycentric
interpolation and the alignments' stations from their segment and arc
lengths, so that the golden profiles are checked against an independent
reading of the same inputs.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "cases"))
sys.path.insert(0, HERE)
from checks import absent, fail  # noqa: E402,F401
import make_inputs  # noqa: E402,F401

SURVEY = make_inputs.SURVEY


def text(path):
    with open(path, "rb") as f:
        return f.read()


def numbers(path):
    """The records of a point or profile file as lists of floats."""
    with open(path) as f:
        return [[float(v) for v in line.split()] for line in f.read().splitlines()]


def same_bytes(got, want):
    if text(got) != text(want):
        fail("%s differs from %s" % (got, want))


def same_records(got, want, shift, tolerance):
    """Records of `got` equal those of `want` with shift[i] added to field i."""
    g, w = numbers(got), numbers(want)
    if len(g) != len(w):
        fail("%s: %d records, %s: %d" % (got, len(g), want, len(w)))
    for a, b in zip(g, w):
        if len(a) != len(b) or any(abs(x - (y + s)) > tolerance for x, y, s in zip(a, b, shift)):
            fail("%s: %s, expected %s moved by %s" % (got, a, b, shift))


def triangles(path):
    return [[(r[0], r[1], r[2]), (r[3], r[4], r[5]), (r[6], r[7], r[8])] for r in numbers(path)]


def surface(tris, x, y):
    """Elevation of the last triangle holding (x, y), or None outside."""
    z = None
    for (x1, y1, z1), (x2, y2, z2), (x3, y3, z3) in tris:
        d = (y2 - y3) * (x1 - x3) + (x3 - x2) * (y1 - y3)
        a = ((y2 - y3) * (x - x3) + (x3 - x2) * (y - y3)) / d
        b = ((y3 - y1) * (x - x3) + (x1 - x3) * (y - y3)) / d
        c = 1 - a - b
        if min(a, b, c) >= -1e-12:
            z = a * z1 + b * z2 + c * z3
    return z


def pieces(verts, dx=0, dy=0):
    """The alignment's segments as (length, point-at-distance) pairs; arcs of
    bulge b run counter-clockwise when b > 0."""
    out = []
    for (ax, ay, b), (bx, by, _) in zip(verts, verts[1:]):
        ax, ay, bx, by = ax + dx, ay + dy, bx + dx, by + dy
        c = math.hypot(bx - ax, by - ay)
        if b == 0:
            out.append((c, lambda s, ax=ax, ay=ay, bx=bx, by=by, c=c:
                        (ax + (bx - ax) * s / c, ay + (by - ay) * s / c)))
            continue
        theta = 4 * math.atan(abs(b))
        r = c / 2 / math.sin(theta / 2)
        d = c / 2 * (1 / b - b) / 2  # centre offset to the left of the chord
        ox = (ax + bx) / 2 - (by - ay) / c * d
        oy = (ay + by) / 2 + (bx - ax) / c * d
        a0 = math.atan2(ay - oy, ax - ox)
        sign = 1 if b > 0 else -1
        out.append((r * theta, lambda s, ox=ox, oy=oy, r=r, a0=a0, sign=sign:
                    (ox + r * math.cos(a0 + sign * s / r), oy + r * math.sin(a0 + sign * s / r))))
    return out


def length(verts):
    return sum(l for l, _ in pieces(verts))


def at(verts, distance, dx=0, dy=0):
    for l, point in pieces(verts, dx, dy):
        if distance <= l + 1e-9:
            return point(min(distance, l))
        distance -= l
    fail("distance beyond the alignment")


def check_profile(path, tinpath, verts, start, startline, endline, dx=0, dy=0):
    """A profile of the alignment `verts` from station `start`: stations rise,
    every point lies on the surface at its station (within what the arcs'
    one-unit chords move a crossing off the arc), and the start and end lines
    are there or not as asked, at the TIN's elevation of the alignment's
    first and last vertex."""
    rows = numbers(path)
    tris = triangles(tinpath)
    if len(rows) < 2:
        fail("%s: fewer than two lines" % path)
    last = None
    for st, z in rows:
        if last is not None and st < last:
            fail("%s: station %f after %f" % (path, st, last))
        last = st
        x, y = at(verts, st - start, dx, dy)
        s = surface(tris, x, y)
        if s is None or abs(s - z) > 0.05:
            fail("%s: %f %f, surface %s at (%f, %f)" % (path, st, z, s, x, y))
    first, final = rows[0], rows[-1]
    zs = surface(tris, verts[0][0] + dx, verts[0][1] + dy)
    ze = surface(tris, verts[-1][0] + dx, verts[-1][1] + dy)
    if startline != (abs(first[0] - start) < 1e-9 and abs(first[1] - zs) < 1e-6):
        fail("%s: start line %s, expected %s" % (path, first, startline and (start, zs)))
    end = start + length(verts)
    if endline != (abs(final[0] - end) < 1e-6 and abs(final[1] - ze) < 1e-6):
        fail("%s: end line %s, expected %s" % (path, final, endline and (end, ze)))
