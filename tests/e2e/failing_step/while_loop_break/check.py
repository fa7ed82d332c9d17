# The session went on after the breaks and saved the drawing at the end.
import os
import sys

path = os.path.join(sys.argv[1], "out.dxf")
if not os.path.exists(path):
    sys.exit("out.dxf was not saved")
lines = open(path, encoding="utf-8").read().split()
if lines[-2:] != ["0", "EOF"]:
    sys.exit("out.dxf does not end with EOF")
