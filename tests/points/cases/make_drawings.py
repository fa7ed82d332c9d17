#!/usr/bin/python3
"""Makes the input drawings of the point plug-in cases with ezdxf.

Run from anywhere with Debian's python3-ezdxf (apt-get install python3-ezdxf):
    /usr/bin/python3 tests/points/cases/make_drawings.py
It writes the drawings each case opens as the table CASES says: a drawing
several cases open once as tests/fixtures/points/<drawing>.dxf (named in the
cases' fixtures listings), any other in the case's input/. The
drawings are AutoCAD 2000 DXF; a survey point is an insert of the block
ZTNODE with three attributes in the order PNT (point number), ELEV (not
read by the plug-ins) and DESC (description). Handles are fixed by ezdxf's
order of creation, so the scripts may pick inserts by handle.
"""
import os
import sys

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
from caseinputs import CaseInputs, dxf_bytes  # noqa: E402

# Survey points in drawing order: number text, second attribute, description,
# insertion point. Equal numbers (5), a negative number, a number followed by
# letters, a text without a number, a number after blanks and text outside
# ASCII are there on purpose.
POINTS = [
    ("3", "101.25", "TREE, OAK", (45.5, 812.75, 101.25)),
    ("17", "98.6", "FENCE", (120.125, 15.0, 98.6)),
    ("5", "99", "MH", (5.5, 6.25, 99.0)),
    ("-2", "", "NEG", (-12.5, -3.75, -1.5)),
    ("5", "100", "MH2", (7.0, 8.0, 100.0)),
    ("12A", "250", "HYDRANT", (1000.0, 2000.0, 250.0)),
    ("BM", "0", "BENCH MARK", (0.0, 0.0, 0.0)),
    ("  9", "55.5", "CAF\u00c9", (33.333333, 44.4444444, 55.5555555)),
]

# Unique numbers (LandXML asks a unique name per point) and descriptions
# that XML must escape.
XMLPOINTS = [
    ("10", "", "CP & BM", (1500.25, 2500.5, 120.125)),
    ("2", "", "<EDGE>", (10.0, 20.0, 30.0)),
    ("7", "", "\"Q\" MARK", (-5.5, 6.5, 7.5)),
    ("1", "", "\u00c9T\u00c9 \u20ac", (1.0, 2.0, 3.0)),
    ("3", "", "PLAIN", (3.0, 4.0, 5.0)),
]

SURVEY = (500000.0, 4500000.0)


def moved(points, dx, dy):
    return [(n, e, d, (p[0] + dx, p[1] + dy, p[2])) for n, e, d, p in points]


def drawing(points, extra=None):
    doc = ezdxf.new("R2000")
    block = doc.blocks.new("ZTNODE")
    block.add_circle((0, 0), 0.25)
    for tag, y in (("PNT", 0.5), ("ELEV", 0.0), ("DESC", -0.5)):
        block.add_attdef(tag, (0.5, y), dxfattribs={"height": 0.25})
    other = doc.blocks.new("OTHERBLK")
    other.add_attdef("PNT", (0, 0), dxfattribs={"height": 0.25})
    msp = doc.modelspace()
    # Entities the ZTNODE filter must pass over.
    msp.add_line((0, 0), (10, 10))
    ref = msp.add_blockref("OTHERBLK", (1, 1, 1))
    ref.add_attrib("PNT", "999", (1, 1))
    for number, elev, desc, at in points:
        addnode(msp, at, [("PNT", number), ("ELEV", elev), ("DESC", desc)])
    if extra:
        extra(msp)
    return doc


def addnode(msp, at, attributes):
    ref = msp.add_blockref("ZTNODE", at)
    for i, (tag, text) in enumerate(attributes):
        ref.add_attrib(tag, text, (at[0] + 0.5, at[1] + 0.5 - 0.5 * i, at[2]),
                       dxfattribs={"height": 0.25})
    return ref


def incomplete(msp):
    # Two attributes only, and none at all: both are skipped with a message.
    addnode(msp, (50, 60, 70), [("PNT", "40"), ("ELEV", "70")])
    msp.add_blockref("ZTNODE", (80, 90, 100))


def longname(msp):
    addnode(msp, (1, 2, 3), [("PNT", "1234567890123456789012345678901234567890"),
                             ("ELEV", ""), ("DESC", "LONG")])


DRAWINGS = {
    "points": lambda: drawing(POINTS),
    "survey": lambda: drawing(moved(POINTS, *SURVEY)),
    "landxml": lambda: drawing(XMLPOINTS),
    "landxml_survey": lambda: drawing(moved(XMLPOINTS, *SURVEY)),
    "empty": lambda: drawing([]),
    "incomplete": lambda: drawing(POINTS[:2], incomplete),
    "getnum": lambda: drawing([("3", "", "A", (0, 0, 0)), ("17", "", "B", (1, 1, 1)),
                               ("5", "", "C", (2, 2, 2))]),
    "getnum_nonpositive": lambda: drawing([("0", "", "A", (0, 0, 0)),
                                           ("-4", "", "B", (1, 1, 1)),
                                           ("X1", "", "C", (2, 2, 2))]),
    "getnum_beyond_32_bits": lambda: drawing([("99999999999", "", "A", (0, 0, 0)),
                                              ("12", "", "B", (1, 1, 1))]),
    "longname": lambda: drawing(POINTS[:1], longname),
}

# Case folder -> drawings it opens.
CASES = {
    "pnezd": ["points"],
    "penzd": ["points"],
    "xyz": ["points"],
    "listnode": ["points"],
    "listnode2": ["points"],
    "survey_coordinates": ["survey"],
    "landxml": ["landxml"],
    "landxml_configured_url": ["landxml_survey"],
    "no_points": ["empty"],
    "cancelled": ["points"],
    "cannot_create": ["points"],
    "incomplete_inserts": ["incomplete"],
    "getnum": ["getnum", "getnum_nonpositive", "getnum_beyond_32_bits", "empty"],
    "getcrd": ["points", "empty", "longname"],
}


def main():
    # Fixed creation times and GUIDs, so that a rerun writes the same bytes.
    ezdxf.options.write_fixed_meta_data_for_testing = True
    inputs = CaseInputs("points")
    for case, names in CASES.items():
        for name in names:
            inputs.add(os.path.join(HERE, case), name + ".dxf", dxf_bytes(DRAWINGS[name]()))
    inputs.write()


if __name__ == "__main__":
    main()
