# The alignment's arcs of bulge 1e-13 and -1e-16 are its chords: every
# crossing's elevation is the TIN plane's (z = 100 + 0.5 x + 0.1 y) at the
# point of the straight run at its station, and the stations rise.
import math, os, sys
work = sys.argv[1]
verts = [(1, -1), (16, 3.5), (28, -6.2)]
def at(s):
    for a, b in zip(verts, verts[1:]):
        L = math.dist(a, b)
        if s <= L + 1e-9:
            f = s / L
            return a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1])
        s -= L
    raise AssertionError("station past the end")
rows = [tuple(map(float, l.split())) for l in open(os.path.join(work, "profile.pfl")) if l.strip()]
assert len(rows) >= 8, rows
for s, z in rows:
    x, y = at(s)
    assert abs(z - (100 + 0.5 * x + 0.1 * y)) < 2e-6, (s, z, x, y)
assert all(b[0] >= a[0] for a, b in zip(rows, rows[1:])), rows
print("ok")
