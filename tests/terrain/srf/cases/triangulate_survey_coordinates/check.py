# The same survey moved to (500000, 4500000) gives the same triangles,
# moved, in the same order; no intermediate file is left behind.
import os, sys
work = sys.argv[1]
left = [f for f in os.listdir(work) if f.endswith((".ttin", ".ftin")) or f.startswith("sortwk")]
assert not left, left
here = [list(map(float, l.split())) for l in open(os.path.join(work, "site.tin"))]
origin = [list(map(float, l.split())) for l in open(os.path.join(work, "origin.tin"))]
assert len(here) == len(origin)
for t, o in zip(here, origin):
    moved = [v - (500000 if k % 3 == 0 else 4500000 if k % 3 == 1 else 0) for k, v in enumerate(t)]
    assert all(abs(a - b) < 1e-6 for a, b in zip(moved, o)), (t, o)
