# The unit square's four points are on one circle: srf keeps the triangle
# whose circle passes through the new point, SRFsrf2000 removes it, so the
# two builds draw the square's two different diagonals.
import os, sys
work = sys.argv[1]
def diagonals(name):
    tris = [list(map(float, l.split())) for l in open(os.path.join(work, name))]
    assert len(tris) == 2, tris
    shared = set(zip(tris[0][0::3], tris[0][1::3])) & set(zip(tris[1][0::3], tris[1][1::3]))
    return frozenset(shared)
a, b = diagonals("square.tin"), diagonals("square2.tin")
assert a != b, (a, b)
print("ok")
