# Points i j i+j on a 4 x 4 grid clipped by a boundary with vertices on TIN
# edges and through TIN vertices: both builds keep only triangles inside it,
# the three unit cells left of x = 1 (area 3).
import os, sys
work = sys.argv[1]
for name in ("grid.tin", "grid2.tin"):
    nums = [float(v) for v in open(os.path.join(work, name)).read().split()]
    tris = [nums[i:i + 9] for i in range(0, len(nums), 9)]
    area = 0
    for t in tris:
        xs, ys = t[0::3], t[1::3]
        assert all(x <= 1 for x in xs), (name, t)
        area += abs((xs[1] - xs[0]) * (ys[2] - ys[0]) - (xs[2] - xs[0]) * (ys[1] - ys[0])) / 2
    assert area == 3, (name, area)
print("ok")
