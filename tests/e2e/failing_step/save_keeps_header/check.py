# Saving keeps the drawing's header: every variable of in.dxf is in out.dxf
# with the same group codes and values, but those the host writes anew for
# the file it writes (version, code page, next handle) and the extents, which
# cover the drawing as saved. ezdxf's audit finds nothing to report or mend
# in the saved file and reads its units as metres.
import os
import sys

SKIPPED = 77
ANEW = {"$ACADVER", "$DWGCODEPAGE", "$HANDSEED", "$EXTMIN", "$EXTMAX"}


def header(path):
    """The header variables of a DXF file: name -> [(code, value), ...]."""
    with open(path, encoding="cp1252") as f:
        lines = f.read().split("\n")
    pairs = [(int(c), v.rstrip("\r")) for c, v in zip(lines[0::2], lines[1::2])]
    out, name, inside = {}, None, False
    for code, value in pairs:
        if code == 2 and value == "HEADER":
            inside = True
        elif code == 0 and inside:
            break
        elif inside and code == 9:
            name = value
            out[name] = []
        elif inside and name:
            out[name].append((code, value.strip()))
    return out


def fail(message):
    print(message)
    sys.exit(1)


work = sys.argv[1]
before = header(os.path.join(work, "in.dxf"))
after = header(os.path.join(work, "out.dxf"))
for name, groups in before.items():
    if name in ANEW:
        continue
    if after.get(name) != groups:
        fail("%s was %s, saved as %s" % (name, groups, after.get(name)))
if after.get("$ACADVER") != [(1, "AC1015")]:
    fail("$ACADVER %s" % after.get("$ACADVER"))
low = [float(v) for _, v in after.get("$EXTMIN", [])]
high = [float(v) for _, v in after.get("$EXTMAX", [])]
if low[:2] != [0.0, 0.0] or not 40 <= high[0] < 100 or not 25 <= high[1] < 100:
    fail("extents %s to %s do not cover the line and the leader" % (low, high))
try:
    import ezdxf
except ImportError:
    print("ezdxf is not installed (Debian package python3-ezdxf): the audit is skipped")
    sys.exit(SKIPPED)
doc = ezdxf.readfile(os.path.join(work, "out.dxf"))
auditor = doc.audit()
if auditor.has_errors or auditor.has_fixes:
    fail("ezdxf's audit: %s" % [str(e) for e in auditor.errors + auditor.fixes])
if doc.units != 6:
    fail("ezdxf reads units %s, not metres (6)" % doc.units)
print("ok")
