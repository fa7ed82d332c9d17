"""What the check.py scripts of the analysis cases share: the leaders of a
saved drawing, read with ezdxf, against the case's leaders.txt.

leaders.txt holds one leader a line: its vertices as x,y,z separated by
blanks, then a tab and the text of its MTEXT annotation.
"""
import os
import sys

import ezdxf


def expected_leaders(case):
    rows = []
    for line in open(os.path.join(case, "leaders.txt"), encoding="utf-8").read().splitlines():
        points, text = line.split("\t")
        rows.append(([tuple(float(v) for v in p.split(",")) for p in points.split()], text))
    return rows


def drawn_leaders(path):
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    rows = []
    for leader in msp.query("LEADER"):
        text = None
        handle = leader.dxf.get("annotation_handle")
        if handle:
            mtext = doc.entitydb.get(handle)
            text = mtext.text if mtext is not None else None
        rows.append(([tuple(v) for v in leader.vertices], text))
    return rows


def check_leaders(case, work):
    want = expected_leaders(case)
    got = drawn_leaders(os.path.join(work, "out.dxf"))
    ok = len(want) == len(got)
    for (wp, wt), (gp, gt) in zip(want, got):
        if wt != gt or len(wp) != len(gp):
            ok = False
        else:
            for a, b in zip(wp, gp):
                if any(abs(x - y) > 1e-6 for x, y in zip(a, b)):
                    ok = False
    if not ok:
        print("leaders drawn:", got)
        print("leaders expected:", want)
        sys.exit(1)


def check_text_heights(work, want):
    """The heights of the saved drawing's MTEXT notes, in drawing order."""
    doc = ezdxf.readfile(os.path.join(work, "out.dxf"))
    heights = [m.dxf.char_height for m in doc.modelspace().query("MTEXT")]
    if heights != want:
        print("text heights drawn:", heights, "expected:", want)
        sys.exit(1)
