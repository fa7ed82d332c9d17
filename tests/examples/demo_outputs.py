#!/usr/bin/env python3
"""Runs the demo's steps (examples/demo-steps.sh) as examples/run-demo.sh
does and compares demo-output/ with the README's list of what it holds:
every file the list names is there and holds what the list says of it, and
every file there is a copy of an input (examples/site/) or named in the
list. Each file the list names has a check below; a name without one fails,
so that the list and the checks change together.

    demo_outputs.py --build BUILD --readme README.md --site examples/site
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
SVG = "{http://www.w3.org/2000/svg}"
SECTIONS = 25  # section lines in site.exd
POINTS = 42    # survey points in site.dxf


class Problem(Exception):
    pass


def expect(cond, what):
    if not cond:
        raise Problem(what)


def listed(readme):
    """The file names the README's list of demo outputs gives, in order."""
    text = open(readme, encoding="utf-8").read()
    m = re.search(r"In `demo-output/` you then find(.*?)\n## ", text, re.S)
    if not m:
        raise SystemExit("the README has no list of the demo's outputs")
    names = []
    for item in re.findall(r"^- (.*?)(?=^- |\Z)", m.group(1), re.S | re.M):
        for name in re.findall(r"`([^`/ ]+\.[A-Za-z]+)`", item):
            if name not in names:
                names.append(name)
    return names


def read(out, name, mode="r"):
    with open(os.path.join(out, name), mode) as f:
        return f.read()


def numbers(out, name, count, sep=None):
    """The records of a file of numbers, each of `count` numbers."""
    rows = [l.split(sep) for l in read(out, name).splitlines() if l.strip()]
    expect(rows, "%s is empty" % name)
    for r in rows:
        expect(len(r) == count, "%s: a line of %d fields, %d expected" % (name, len(r), count))
        [float(v) for v in r]
    return rows


def dxf_tags(out, name):
    lines = read(out, name).split("\n")
    return [(int(c), v.strip()) for c, v in zip(lines[0::2], lines[1::2]) if c.strip()]


def check_drawing(out, name):
    tags = dxf_tags(out, name)
    layers, kinds, kind = {}, {}, None
    for code, value in tags:
        if code == 0:
            kind = value
            kinds[kind] = kinds.get(kind, 0) + 1
        elif code == 8 and kind not in ("LAYER",):
            layers.setdefault(value, set()).add(kind)
    for layer, kind in [("ZT_Regcontours", "POLYLINE"), ("ZT_Indxcontours", "POLYLINE"),
                        ("ZT_Mesh", "POLYLINE"), ("ZT_Tin", "3DFACE"), ("POINTS", "INSERT"),
                        ("ALIGNMENT", "LWPOLYLINE")]:
        expect(kind in layers.get(layer, set()), "%s: no %s on layer %s" % (name, kind, layer))
    expect(kinds.get("LEADER", 0) == 2, "%s: %d leaders, 2 spot elevations" % (name, kinds.get("LEADER", 0)))
    i = tags.index((9, "$INSUNITS"))
    expect(tags[i + 1] == (70, "6"), "%s: $INSUNITS %s, not metres" % (name, tags[i + 1]))


def check_view(out, name, contours_only=False):
    root = ET.parse(os.path.join(out, name)).getroot()
    plan = root.find(SVG + "svg")
    order = [g.get("data-layer") for g in plan.findall(SVG + "g")]
    last = lambda layers: max(i for i, l in enumerate(order) if l in layers)
    first = lambda layers: min(i for i, l in enumerate(order) if l in layers)
    contours = {"ZT_Regcontours", "ZT_Indxcontours"}
    expect(contours <= set(order), "%s: no contours" % name)
    texts = [t.text for t in root.iter(SVG + "text")]
    expect("metres" in texts, "%s: the scale bar does not say metres" % name)
    if contours_only:
        return
    expect(last({"ZT_Tin", "ZT_Mesh"}) < first(contours), "%s: TIN or mesh over contours: %s" % (name, order))
    expect(last(contours) < first({"ALIGNMENT"}), "%s: the road under contours: %s" % (name, order))
    expect(first({"ALIGNMENT"}) < first({"POINTS"}), "%s: points under the road: %s" % (name, order))


def check_settings(out, name):
    data = read(out, name, "rb")
    expect(data[:2] == b"\xff\xfe", "%s: no UTF-16 byte-order mark" % name)
    expect(data[2:].decode("utf-16-le").startswith("dpoints="), "%s: no dpoints line" % name)


def check_sections(out, name):
    lines = read(out, name).splitlines()
    expect(lines.count("X") == SECTIONS, "%s: %d blocks, %d section lines" % (name, lines.count("X"), SECTIONS))
    for l in lines:
        if l != "X":
            [float(v) for v in l.split()]


def check_xml(out, name):
    text = read(out, name)
    root = ET.fromstring(text.encode("utf-8"))
    ns = "{http://www.landxml.org/schema/LandXML-1.1}"
    expect(root.find(ns + "Units/" + ns + "Imperial").get("linearUnit") == "foot",
           "%s: units not Imperial feet" % name)
    expect(len(root.findall(ns + "CgPoints/" + ns + "CgPoint")) == POINTS, "%s: not %d points" % (name, POINTS))


CHECKS = {
    "transcript.txt": lambda o, n: expect(
        "Cubic Meters" in read(o, n) and "Command: (ztexsec)" in read(o, n) and
        read(o, n).index("Command: view site.svg") < read(o, n).index("Command: (ztexsec)"),
        "%s: not the transcript of both runs" % n),
    "site-out.dxf": check_drawing,
    "site.dxf": lambda o, n: expect(read(o, n) == read(SITE, n), "%s is not the input" % n),
    "contours.svg": lambda o, n: check_view(o, n, contours_only=True),
    "site.svg": check_view,
    "site.tin": lambda o, n: numbers(o, n, 9),
    "design.tin": lambda o, n: numbers(o, n, 9),
    "site.set": check_settings,
    "design.set": check_settings,
    "site.exs": check_sections,
    "site.exd": lambda o, n: expect(len(read(o, n).splitlines()) == SECTIONS, "%s: not %d lines" % (n, SECTIONS)),
    "road.pfl": lambda o, n: expect(len(numbers(o, n, 2)) > 10, "%s: a short profile" % n),
    "road-section.pfl": lambda o, n: expect(len(numbers(o, n, 2)) > 10, "%s: a short profile" % n),
    "zttin.asc": lambda o, n: expect(
        read(o, n) == "This file was created by Profile Cutter and may be deleted.",
        "%s holds %r, not the cutter's marker" % (n, read(o, n)[:100])),
    "cutter.scr": lambda o, n: expect("(ztexsec)" in read(o, n), "%s: no (ztexsec)" % n),
    "site-pnezd.asc": lambda o, n: expect(len(numbers_of(o, n, ",", 5)) == POINTS, n),
    "site-penzd.asc": lambda o, n: expect(len(numbers_of(o, n, " ", 5)) == POINTS, n),
    "site-xyz.asc": lambda o, n: expect(len(numbers(o, n, 3)) == POINTS, "%s: not %d points" % (n, POINTS)),
    "site.xml": check_xml,
    "nodelist.txt": lambda o, n: expect(
        read(o, n).split()[:3] == ["NO.", "EASTING", "NORTHING"], "%s is not (listnode2)'s" % n),
    "ztnodes.dat": lambda o, n: expect(len(numbers(o, n, 3)) == POINTS, "%s: not %d points" % (n, POINTS)),
    "registry.reg": lambda o, n: expect(read(o, n).startswith("REGEDIT4") and "Install_Dir" in read(o, n),
                                        "%s is no registry file" % n),
}
SITE = None


def numbers_of(out, name, sep, fields):
    """Point export records: number, three coordinates and the description."""
    rows = [l.split(sep, fields - 1) for l in read(out, name).splitlines() if l.strip()]
    for r in rows:
        expect(len(r) == fields, "%s: a line of %d fields" % (name, len(r)))
        int(r[0])
        [float(v) for v in r[1:4]]
    return rows


def main():
    global SITE
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--readme", default=os.path.join(REPO, "README.md"))
    ap.add_argument("--site", default=os.path.join(REPO, "examples", "site"))
    a = ap.parse_args()
    SITE = a.site
    work = tempfile.mkdtemp(prefix="demo-output-")
    try:
        out = os.path.join(work, "demo-output")
        p = subprocess.run(["bash", os.path.join(REPO, "examples", "demo-steps.sh"), a.build, out],
                           stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=900)
        if p.returncode != 0:
            print("the demo's steps failed (exit %d):\n%s%s" % (p.returncode, p.stdout[-3000:], p.stderr))
            return 1
        problems = []
        names = listed(a.readme)
        inputs = set(os.listdir(a.site))
        for name in names:
            if not os.path.exists(os.path.join(out, name)):
                problems.append("%s: named in the README, not in demo-output/" % name)
            elif name not in CHECKS:
                problems.append("%s: named in the README, but this test has no check of it" % name)
            else:
                try:
                    CHECKS[name](out, name)
                except (Problem, ValueError, KeyError, ET.ParseError) as e:
                    problems.append("%s: %s" % (name, e))
        for name in sorted(os.listdir(out)):
            if name not in names and name not in inputs:
                problems.append("%s: in demo-output/, but the README's list does not name it" % name)
        for pr in problems:
            print(pr)
        print("ok: %d files as listed" % len(names) if not problems else "failed")
        return 1 if problems else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
