# The settings file appears only with the drawing's save, as 8-bit text.
import os, sys
work = sys.argv[1]
data = open(os.path.join(work, "site.set"), "rb").read()
assert data.startswith(b"dpoints=site.dat\n"), data[:40]
assert b"dci=2\n" in data and b"\x00" not in data
print("ok")
