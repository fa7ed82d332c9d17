"""(setvar "TEXTSIZE" 10) with an integer sets the height of the leader's note."""
import sys

lines = [l.strip() for l in open(sys.argv[1] + "/out.dxf").read().splitlines()]
pairs = list(zip(lines[0::2], lines[1::2]))
heights, kind = [], None
for code, value in pairs:
    if code == "0":
        kind = value
    elif code == "40" and kind == "MTEXT":
        heights.append(float(value))
if heights != [10.0]:
    print("MTEXT heights %s, expected [10.0]" % heights)
    sys.exit(1)
