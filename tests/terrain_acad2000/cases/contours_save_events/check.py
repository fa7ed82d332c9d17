# srf saves its settings at the end of a contour run; SRFsrf2000 does not, so
# its missing settings file is still missing after contours (the script's
# findfile shows it) and is written at the drawing's save.
import os, sys
work = sys.argv[1]
a = open(os.path.join(work, "a.set"), "rb").read().decode("utf-16")
assert "dci=2\r\n" in a, a
b = open(os.path.join(work, "b.set"), "rb").read()
assert b"dci=3\n" in b, b
print("ok")
