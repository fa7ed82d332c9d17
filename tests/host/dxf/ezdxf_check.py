#!/usr/bin/env python3
"""Interchange of the host's DXF files with ezdxf, the DXF library that other
programs read and write drawings with.

(a) `dxftool sample` writes the host's sample drawing (every entity kind it
    makes) and prints the drawing as a dump; ezdxf opens the file, its audit
    must find nothing to report or mend, and every group of every entity in
    the dump must equal the value ezdxf reads.
(b) ezdxf writes drawings of the same kinds (R2000 with LF and CR LF line
    ends, and R12); `dxftool dump` reads each and prints it; every entity
    must come back with the data ezdxf wrote, its handle, its owner, and its
    groups in the order entget shows them. Paper space stays out.
(c) `dxftool copy` saves what it read of (b) again; ezdxf audits that file
    too and finds the same data in it, and every header variable of (b)
    comes back with its value, as the host and as ezdxf read the copy (but
    those that describe the file written: version, code page, next handle
    and extents; and the creation time, which ezdxf sets on opening).

The dump format is described in tests/host/dxf/sampledrawing.h.

Without ezdxf (Debian package python3-ezdxf) the check says so and exits
with 77, which CTest shows as skipped.
"""

import argparse
import os
import subprocess
import sys

try:
    import ezdxf
except ImportError:
    ezdxf = None

SKIPPED = 77  # the exit code CTest reads as "skipped"

problems = []


def fail(where, text):
    problems.append(f"{where}: {text}")


# ---- the dump -------------------------------------------------------------


def unescape(s):
    out, i = [], 0
    while i < len(s):
        if s[i] == "\\" and i + 1 < len(s):
            out.append({"\\": "\\", "t": "\t", "n": "\n", "r": "\r"}.get(s[i + 1], s[i + 1]))
            i += 2
        else:
            out.append(s[i])
            i += 1
    return "".join(out)


def value_of(kind, text):
    if kind == "real":
        return float(text)
    if kind == "int":
        return int(text)
    if kind == "point":
        return tuple(float(x) for x in text.split(","))
    if kind == "name":
        return int(text, 16)
    return unescape(text)


def parse_dump(text):
    dump = {"header": {}, "layers": {}, "blocks": {}, "model": []}
    current = None
    for line in text.split("\n"):
        if not line:
            continue
        f = line.split("\t")
        if f[0] == "header":
            dump["header"][f[1]] = (tuple(unescape(g) for g in f[3:]) if f[2] == "groups"
                                    else value_of(f[2], f[3]))
        elif f[0] == "layer":
            dump["layers"][f[1]] = (int(f[2]), f[3], int(f[4]))
        elif f[0] == "block":
            base = tuple(float(x) for x in f[3].split(","))
            dump["blocks"][f[1]] = {"flags": int(f[2]), "base": base, "entities": []}
        elif f[0] == "entity":
            current = {"type": f[2], "handle": int(f[3], 16), "owner": int(f[4], 16), "groups": []}
            where = dump["model"] if f[1] == "*Model_Space" else dump["blocks"][f[1]]["entities"]
            where.append(current)
        elif f[0] == "group":
            current["groups"].append((int(f[1]), value_of(f[2], "\t".join(f[3:]))))
        else:
            raise ValueError(f"unknown dump line {line!r}")
    return dump


def header_names(path):
    """The names of the header variables a DXF file holds."""
    with open(path, encoding="cp1252", newline=None) as f:
        lines = [l.strip() for l in f.read().split("\n")]
    names, in_header = [], False
    for code, value in zip(lines[0::2], lines[1::2]):
        if code == "2" and value == "HEADER":
            in_header = True
        elif code == "0" and value == "ENDSEC" and in_header:
            break
        elif code == "9" and in_header:
            names.append(value)
    return names


def run_tool(tool, *args):
    res = subprocess.run([tool, *args], capture_output=True, text=True, encoding="utf-8")
    if res.returncode != 0:
        raise SystemExit(f"{tool} {' '.join(args)} failed: {res.stderr}")
    return parse_dump(res.stdout)


# ---- what a group means to ezdxf ------------------------------------------

TEXT_ATTRS = {10: "insert", 40: "height", 1: "text", 50: "rotation", 7: "style", 41: "width",
              71: "text_generation_flag", 72: "halign", 11: "align_point"}
ATTRS = {
    "LINE": {10: "start", 11: "end"},
    "POINT": {10: "location"},
    "CIRCLE": {10: "center", 40: "radius"},
    "ARC": {10: "center", 40: "radius", 50: "start_angle", 51: "end_angle"},
    "3DFACE": {10: "vtx0", 11: "vtx1", 12: "vtx2", 13: "vtx3", 70: "invisible"},
    "SOLID": {10: "vtx0", 11: "vtx1", 12: "vtx2", 13: "vtx3"},
    "TEXT": {**TEXT_ATTRS, 73: "valign"},
    "ATTRIB": {**TEXT_ATTRS, 2: "tag", 70: "flags", 73: "field_length", 74: "valign"},
    "ATTDEF": {**TEXT_ATTRS, 3: "prompt", 2: "tag", 70: "flags", 73: "field_length", 74: "valign"},
    "MTEXT": {10: "insert", 40: "char_height", 41: "width", 71: "attachment_point", 7: "style"},
    "INSERT": {2: "name", 10: "insert", 41: "xscale", 42: "yscale", 43: "zscale", 50: "rotation"},
    "POLYLINE": {10: "elevation", 70: "flags", 40: "default_start_width",
                 41: "default_end_width"},
    "VERTEX": {10: "location", 40: "start_width", 41: "end_width", 42: "bulge", 70: "flags"},
    "SEQEND": {},
    "LWPOLYLINE": {70: "flags", 43: "const_width", 38: "elevation"},
    "LEADER": {3: "dimstyle", 71: "has_arrowhead", 72: "path_type", 73: "annotation_type",
               74: "hookline_direction", 75: "has_hookline", 40: "text_height",
               41: "text_width", 340: "annotation_handle", 210: "normal_vector",
               211: "horizontal_direction", 212: "leader_offset_block_ref",
               213: "leader_offset_annotation_placement"},
}
COMMON = {8: "layer", 62: "color", 6: "linetype"}

# The order entget shows the groups in; each dumped entity's groups of these
# codes must come in this order (first occurrences; others may sit between).
ORDER = {
    "LINE": [8, 62, 10, 11],
    "LWPOLYLINE": [8, 90, 70, 43, 38, 10],
    "POLYLINE": [8, 66, 10, 70, 40, 41],
    "VERTEX": [8, 10, 40, 41, 42, 70],
    "SEQEND": [8],
    "INSERT": [8, 66, 2, 10, 41, 42, 43, 50],
    "ATTRIB": [8, 10, 40, 1, 2, 70, 50, 7, 11, 72, 74],
    "TEXT": [8, 10, 40, 1, 50, 7, 72, 11, 73],
    "MTEXT": [8, 10, 40, 41, 71, 1, 7],
    "LEADER": [8, 3, 71, 72, 73, 40, 41, 76, 10, 340],
    "3DFACE": [8, 10, 11, 12, 13, 70],
    "CIRCLE": [8, 10, 40],
    "ARC": [8, 10, 40, 50, 51],
    "POINT": [8, 10],
}


def same(a, b):
    if hasattr(b, "x") and hasattr(b, "z"):  # ezdxf Vec3
        b = (b.x, b.y, b.z)
    if isinstance(a, tuple) and isinstance(b, tuple) and len(b) == 2:
        b = b + (0.0,)
    return a == b


def check_entity(d, e, where):
    """Every group of the dumped entity d against ezdxf's entity e."""
    t = d["type"]
    if e.dxftype() != t:
        fail(where, f"type {t} read by ezdxf as {e.dxftype()}")
        return
    attrs = {**COMMON, **ATTRS.get(t, {})}
    vertices = []  # LWPOLYLINE (x, y, start width, end width, bulge); LEADER points
    for code, v in d["groups"]:
        if t == "LWPOLYLINE" and code in (10, 40, 41, 42):
            if code == 10:
                vertices.append([v[0], v[1], 0.0, 0.0, 0.0])
            else:
                vertices[-1][code - 38] = v
            continue
        if t == "LWPOLYLINE" and code == 90:
            if v != len(e):
                fail(where, f"90 says {v} vertices, ezdxf has {len(e)}")
            continue
        if t == "LEADER" and code in (10, 76):
            if code == 10:
                vertices.append(v)
            elif v != len(e.vertices):
                fail(where, f"76 says {v} vertices, ezdxf has {len(e.vertices)}")
            continue
        if t in ("INSERT", "POLYLINE") and code == 66:
            if t == "INSERT" and (v == 1) != (len(e.attribs) > 0):
                fail(where, f"66 is {v} but ezdxf has {len(e.attribs)} attributes")
            continue
        if t == "MTEXT" and code == 1:
            if e.text != v:
                fail(where, f"text {v!r} read by ezdxf as {e.text!r}")
            continue
        name = attrs.get(code)
        if name is None:
            fail(where, f"group {code} has no ezdxf attribute to compare with")
            continue
        got = e.dxf.get(name)
        if got is None:  # ezdxf keeps no value equal to the default
            got = e.dxf.get_default(name)
        if code == 340:
            got = int(got, 16)
            v = int(v, 16)
        if not same(v, got):
            fail(where, f"group {code} ({name}) is {v!r}, ezdxf reads {got!r}")
    if t == "LWPOLYLINE":
        got = [list(p) for p in e.get_points("xyseb")]
        if got != vertices:
            fail(where, f"vertices {vertices} read by ezdxf as {got}")
    if t == "LEADER":
        got = [tuple(p) for p in e.vertices]
        if got != vertices:
            fail(where, f"vertices {vertices} read by ezdxf as {got}")


def check_order(d, where):
    order = ORDER.get(d["type"])
    if not order:
        return
    seen = []
    for code, _ in d["groups"]:
        if code in order and code not in seen:
            seen.append(code)
    if seen != sorted(seen, key=order.index):
        fail(where, f"groups in the order {seen}, entget shows {order}")


def entity_groups(entities):
    """Heads with the sub-entities that name them as owner, in order."""
    out = []
    for d in entities:
        if d["owner"] == 0 or not out or d["owner"] != out[-1][0]["handle"]:
            out.append((d, []))
        else:
            out[-1][1].append(d)
    return out


def check_space(dumped, ez_entities, where, handles_kept):
    heads = entity_groups(dumped)
    ez = list(ez_entities)
    if len(heads) != len(ez):
        fail(where, f"{len(heads)} entities dumped, ezdxf has {len(ez)}: "
                    f"{[h['type'] for h, _ in heads]} / {[e.dxftype() for e in ez]}")
        return
    for (d, children), e in zip(heads, ez):
        w = f"{where} {d['type']} #{d['handle']:X}"
        if handles_kept and d["handle"] != int(e.dxf.handle, 16):
            fail(w, f"handle read by ezdxf as {e.dxf.handle}")
        check_entity(d, e, w)
        check_order(d, w)
        subs = []
        if e.dxftype() == "POLYLINE":
            subs = list(e.vertices)
        elif e.dxftype() == "INSERT":
            subs = list(e.attribs)
        if e.dxftype() in ("POLYLINE", "INSERT") and subs:
            subs.append(e.seqend)
        if len(children) != len(subs):
            fail(w, f"{len(children)} sub-entities dumped, ezdxf has {len(subs)}")
            continue
        for c, s in zip(children, subs):
            cw = f"{w} {c['type']} #{c['handle']:X}"
            if c["owner"] != d["handle"]:
                fail(cw, f"owner {c['owner']:X} is not its head")
            if handles_kept and c["handle"] != int(s.dxf.handle, 16):
                fail(cw, f"handle read by ezdxf as {s.dxf.handle}")
            check_entity(c, s, cw)
            check_order(c, cw)


# Header variables that describe the file written (its version, code page
# and next handle) or its contents (the extents): the host writes them anew.
WRITTEN_ANEW = {"$ACADVER", "$DWGCODEPAGE", "$HANDSEED", "$EXTMIN", "$EXTMAX"}
# ezdxf sets the creation time anew whenever it opens a file.
SET_ON_LOADING = {"$TDCREATE"}


def check_drawing(dump, doc, where, handles_kept, host_saved=False):
    """The dumped drawing against ezdxf's: every header variable of the dump
    (those the host writes anew left out when it wrote the file), the
    layers, the blocks and the model space."""
    used = {g[1] for d in dump["model"] for g in d["groups"] if g[0] == 8}
    for b in dump["blocks"].values():
        used |= {g[1] for d in b["entities"] for g in d["groups"] if g[0] == 8}
    for name, (color, linetype, flags) in dump["layers"].items():
        if not doc.layers.has_entry(name):
            # The host makes the layers that entities name and the file lacks.
            if name not in used or (color, linetype.upper(), flags) != (7, "CONTINUOUS", 0):
                fail(where, f"layer {name} missing in ezdxf")
            continue
        layer = doc.layers.get(name)
        got = (layer.dxf.color, layer.dxf.linetype.upper(), layer.dxf.flags)
        if got != (color, linetype.upper(), flags):
            fail(where, f"layer {name} is {(color, linetype, flags)}, ezdxf reads {got}")
    for layer in doc.layers:
        # ezdxf makes a Defpoints layer in every drawing it opens.
        if layer.dxf.name not in dump["layers"] and layer.dxf.name != "Defpoints":
            fail(where, f"layer {layer.dxf.name} of the file is not in the drawing")
    for name, b in dump["blocks"].items():
        if name not in doc.blocks:
            fail(where, f"block {name} missing in ezdxf")
            continue
        layout = doc.blocks.get(name)
        if tuple(layout.block.dxf.base_point) != b["base"]:
            fail(where, f"block {name} base {b['base']}, ezdxf {layout.block.dxf.base_point}")
        if layout.block.dxf.flags != b["flags"]:
            fail(where, f"block {name} flags {b['flags']}, ezdxf {layout.block.dxf.flags}")
        check_space(b["entities"], layout, f"{where} block {name}", handles_kept)
    for name, v in dump["header"].items():
        if (host_saved and name in WRITTEN_ANEW) or name in SET_ON_LOADING:
            continue
        got = doc.header.get(name)
        if isinstance(v, tuple) and got is not None and not isinstance(got, str):
            got = tuple(got)
        if got != v:
            fail(where, f"header {name} is {v!r}, ezdxf reads {doc.header.get(name)!r}")
    check_space(dump["model"], doc.modelspace(), f"{where} model space", handles_kept)


# ---- (a) the host writes, ezdxf reads ----------------------------------------


def audit(doc, where):
    """ezdxf's audit must find nothing to report and nothing to mend."""
    auditor = doc.audit()
    for err in auditor.errors:
        fail(f"{where} audit", f"error: {err.message}")
    for fix in auditor.fixes:
        fail(f"{where} audit", f"mended: {fix.message}")


def host_to_ezdxf(tool, work):
    path = os.path.join(work, "host_sample.dxf")
    dump = run_tool(tool, "sample", path)
    doc = ezdxf.readfile(path)
    if doc.dxfversion != "AC1015":
        fail("host file", f"version {doc.dxfversion}")
    audit(doc, "host file")
    # Block entities of the sample have no handles until saved.
    check_drawing(dump, doc, "host file", handles_kept=False, host_saved=True)
    types = {d["type"] for d in dump["model"]}
    for b in dump["blocks"].values():
        types |= {d["type"] for d in b["entities"]}
    for t in ORDER:
        if t not in types:
            fail("host file", f"the sample has no {t}")
    # Saved again by ezdxf, the file opens in the host with the same data.
    again = os.path.join(work, "host_sample_resaved.dxf")
    doc.saveas(again)
    check_drawing(run_tool(tool, "dump", again), doc, "host file saved by ezdxf", True)


# ---- (b) ezdxf writes, the host reads ----------------------------------------

E, N = 512345.678901234, 4567890.12345678


def build_r2000():
    doc = ezdxf.new("R2000", setup=True)
    doc.header["$LUPREC"] = 3
    doc.layers.add("CONTOURS", color=3)
    doc.layers.add("INDEX", color=5, linetype="DASHED")
    off = doc.layers.add("OFF", color=2)
    off.off()
    msp = doc.modelspace()

    node = doc.blocks.new("ZTNODE", base_point=(0.5, 0.25, 0))
    for k, (tag, prompt) in enumerate([("PNT", "Number"), ("ELEV", "Elevation"),
                                       ("DESC", "Description")]):
        node.add_attdef(tag, (0.5, -0.25 * k), dxfattribs={"height": 0.2, "prompt": prompt})
    node.add_point((0, 0))
    node.add_circle((0, 0), 0.1)

    msp.add_line((E, N, 101.25), (E + 10.5, N - 1 / 3, 99.1),
                 dxfattribs={"layer": "CONTOURS", "color": 1})
    msp.add_lwpolyline([(E, N, 0, 0, 0.5), (E + 20, N, 0.1, 0.2, -1 / 3), (E + 20, N + 20, 0, 0, 0)],
                       format="xyseb", close=True,
                       dxfattribs={"layer": "INDEX", "elevation": 101.5, "const_width": 0.0})
    msp.add_lwpolyline([(E, N), (E + 1, N + 1)], dxfattribs={"const_width": 0.25})
    p2 = msp.add_polyline2d([(E, N), (E + 3, N + 4), (E + 6, N)], format="xy",
                            dxfattribs={"layer": "CONTOURS", "elevation": (0, 0, 100.5),
                                        "default_start_width": 0.5, "default_end_width": 0.75})
    p2.vertices[0].dxf.bulge = 0.25
    p2.vertices[1].dxf.start_width = 0.1
    p2.vertices[1].dxf.end_width = 0.2
    p2.close(True)
    msp.add_polyline3d([(E, N, 100.125), (E + 1 / 3, N + 0.1, 101.0625)],
                       dxfattribs={"layer": "INDEX"})
    ins = msp.add_blockref("ZTNODE", (E + 1, N + 2, 100.375),
                           dxfattribs={"layer": "POINTS", "xscale": 2, "yscale": 2, "zscale": 1,
                                       "rotation": 30})
    ins.add_attrib("PNT", "1042", (E + 2, N + 2.5, 100.375),
                   dxfattribs={"height": 0.4, "rotation": 30, "style": "Standard"})
    ins.add_attrib("ELEV", "100.38", (E + 2, N + 2, 100.375), dxfattribs={"height": 0.4})
    ins.add_attrib("DESC", "Fence corner, H\u00f6he", (E + 2, N + 1.5, 100.375),
                   dxfattribs={"height": 0.4, "halign": 1, "valign": 2,
                               "align_point": (E + 3, N + 1.5, 100.375)})
    msp.add_text("Spot 101.25", dxfattribs={"insert": (E, N + 30), "height": 2.5, "rotation": 45,
                                           "style": "Standard", "halign": 1, "valign": 2,
                                           "align_point": (E + 1, N + 30)})
    mt = msp.add_mtext("100.25", dxfattribs={"insert": (E + 40, N + 40), "char_height": 1.8,
                                              "attachment_point": 1})
    leader = msp.add_leader([(E + 30, N + 30), (E + 40, N + 40)],
                            dxfattribs={"text_height": 1.8, "text_width": 5.5})
    leader.dxf.annotation_type = 0
    leader.dxf.annotation_handle = mt.dxf.handle
    msp.add_3dface([(E, N, 100), (E + 10, N, 101.5), (E + 10, N + 10, 102.25), (E, N, 100)],
                   dxfattribs={"layer": "CONTOURS"})
    msp.add_circle((E - 5, N - 5), 2.5)
    msp.add_arc((E - 5, N - 5), 3.5, 10, 200)
    msp.add_point((E - 1, N - 1, 99.5), dxfattribs={"layer": "OFF"})
    paper = doc.layout("Layout1").add_line((0, 0), (10, 10), dxfattribs={"layer": "SHEET"})
    return doc, paper.dxf.handle


def build_r12():
    doc = ezdxf.new("R12")
    doc.header["$LUPREC"] = 1
    doc.layers.add("PTS", color=1)
    node = doc.blocks.new("ZTNODE")
    node.add_attdef("PNT", (0, 0), dxfattribs={"height": 0.2})
    msp = doc.modelspace()
    msp.add_line((E, N, 1), (E + 1, N + 1, 2))
    msp.add_polyline2d([(E, N), (E + 1, N + 2)])
    msp.add_polyline3d([(E, N, 1), (E + 1, N + 2, 3)])
    ins = msp.add_blockref("ZTNODE", (E, N, 5), dxfattribs={"layer": "PTS"})
    ins.add_attrib("PNT", "17", (E, N, 5), dxfattribs={"height": 0.2, "rotation": 15})
    msp.add_text("R12 text", dxfattribs={"insert": (E, N), "height": 1.5})
    msp.add_3dface([(E, N, 1), (E + 1, N, 2), (E + 1, N + 1, 3), (E, N + 1, 4)])
    return doc


def ezdxf_to_host(tool, work):
    doc, paper = build_r2000()
    lf = os.path.join(work, "ezdxf_r2000.dxf")
    doc.saveas(lf)
    with open(lf, "rb") as f:
        text = f.read()
    crlf = os.path.join(work, "ezdxf_r2000_crlf.dxf")
    with open(crlf, "wb") as f:
        f.write(text.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n"))
    dumps = []
    for path, where in ((lf, "ezdxf R2000"), (crlf, "ezdxf R2000 CR LF")):
        dump = run_tool(tool, "dump", path)
        check_drawing(dump, doc, where, handles_kept=True)
        if any(d["handle"] == int(paper, 16) for d in dump["model"]):
            fail(where, "the paper-space line is in model space")
        dumps.append(dump)
    if dumps[0] != dumps[1]:
        fail("ezdxf R2000", "CR LF line ends read differently from LF")

    r12 = build_r12()
    path = os.path.join(work, "ezdxf_r12.dxf")
    r12.saveas(path)
    check_drawing(run_tool(tool, "dump", path), r12, "ezdxf R12", handles_kept=True)

    # (c) saved again by the host
    for source, where in ((lf, "ezdxf R2000 saved by the host"),
                          (path, "ezdxf R12 saved by the host")):
        copy = source.replace(".dxf", "_host.dxf")
        dump = run_tool(tool, "copy", source, copy)
        doc = ezdxf.readfile(copy)
        audit(doc, where)
        check_drawing(dump, doc, where, handles_kept=True, host_saved=True)
        # Every variable of the source file was read, and the copy holds
        # each with its value.
        for name in header_names(source):
            if name not in dump["header"]:
                fail(where, f"header {name} of the source was not read")
        again = run_tool(tool, "dump", copy)["header"]
        for name, v in dump["header"].items():
            if name not in WRITTEN_ANEW and again.get(name) != v:
                fail(where, f"header {name} was {v!r}, the copy holds {again.get(name)!r}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--tool", required=True, help="the dxftool program")
    ap.add_argument("--work", required=True, help="folder for the files made")
    args = ap.parse_args()
    if ezdxf is None:
        print("skipped: this Python has no ezdxf (Debian package python3-ezdxf)")
        return SKIPPED
    os.makedirs(args.work, exist_ok=True)
    host_to_ezdxf(args.tool, args.work)
    ezdxf_to_host(args.tool, args.work)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s)")
        return 1
    print("ezdxf and the host agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
