# The elevation range accepted as preset (shown to four places) keeps the
# lowest and highest shots, 1.23456 and 9.87654: every shot is a vertex.
import os, sys
work = sys.argv[1]
for name in ("site.tin", "site2.tin"):
    nums = [float(v) for v in open(os.path.join(work, name)).read().split()]
    verts = {tuple(nums[i:i + 3]) for i in range(0, len(nums), 3)}
    assert len(verts) == 5, (name, sorted(verts))
    assert (0, 0, 1.23456) in verts and (10, 10, 9.87654) in verts, (name, sorted(verts))
print("ok")
