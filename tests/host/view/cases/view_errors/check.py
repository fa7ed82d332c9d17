# Only the view asked for through LISP's command was written.
import glob
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from svgcheck import View, expect  # noqa: E402

work = sys.argv[1]
found = sorted(os.path.relpath(p, work) for p in glob.glob(os.path.join(work, "**", "*.svg"),
                                                            recursive=True))
expect(found == ["bylisp.svg"], "views written: %s" % found)
v = View(os.path.join(work, "bylisp.svg"))
expect(v.lo == (0, 0) and v.hi == (10, 5), "frame %s %s" % (v.lo, v.hi))
print("ok")
