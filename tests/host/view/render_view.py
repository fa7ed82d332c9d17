#!/usr/bin/env python3
"""Renders cadhost's view of the sample site in headless Chromium, in a
1400 by 1000 window, and checks that the picture shows the drawing as a
reader would want it: the whole picture inside the window, mostly the light
background, a legend row for each layer drawn (the road on ALIGNMENT, the
survey points on POINTS, a leader on layer 0) in colours distinct from each
other and standing out from the background, and each of those colours seen
both in the plan and in the legend.

With --site and --plugins it also runs the demo script (demo.scr in the site
folder) and checks its view, where the road lies over the TIN, the mesh and
the contours: in the SVG, every stroke of the road stands apart from every
stroke of those (CIEDE2000 of 30 or more) and is wider than the index
contours'; in the picture, the road shows in its colour along its length,
as wide as it is drawn.

    render_view.py --cadhost CADHOST --drawing site.dxf
                   [--site DIR --plugins DIR] [--keep DIR]

Without Chromium the SVG checks still run; then it says why it did not
render and exits with 77, which CTest shows as skipped (or 1 when a check
failed).
"""
import argparse
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

CHROMIUM = "/usr/bin/chromium"
BACKGROUND = (0xFF, 0xFF, 0xFF)
SKIPPED = 77  # the exit code CTest reads as "skipped"
WINDOW = (1400, 1000)
NS = "{http://www.w3.org/2000/svg}"


def rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def luminance(c):
    def lin(v):
        v /= 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    return 0.2126 * lin(c[0]) + 0.7152 * lin(c[1]) + 0.0722 * lin(c[2])


def contrast(a, b):
    hi, lo = sorted((luminance(a), luminance(b)), reverse=True)
    return (hi + 0.05) / (lo + 0.05)


def distance(a, b):
    return sum((x - y) ** 2 for x, y in zip(a, b)) ** 0.5


def lab(c):
    """CIE L*a*b* (D65) of an sRGB colour."""
    def lin(v):
        v /= 255.0
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(v) for v in c)
    xyz = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047, \
        0.2126729 * r + 0.7151522 * g + 0.0721750 * b, \
        (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883
    f = [t ** (1 / 3) if t > (6 / 29) ** 3 else t / (3 * (6 / 29) ** 2) + 4 / 29 for t in xyz]
    return 116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])


def ciede2000(c1, c2):
    """The CIEDE2000 difference of two sRGB colours."""
    (l1, a1, b1), (l2, a2, b2) = lab(c1), lab(c2)
    cm = (math.hypot(a1, b1) + math.hypot(a2, b2)) / 2
    g = 0.5 * (1 - math.sqrt(cm ** 7 / (cm ** 7 + 25 ** 7)))
    a1, a2 = (1 + g) * a1, (1 + g) * a2
    cp1, cp2 = math.hypot(a1, b1), math.hypot(a2, b2)
    h1 = math.degrees(math.atan2(b1, a1)) % 360 if cp1 else 0
    h2 = math.degrees(math.atan2(b2, a2)) % 360 if cp2 else 0
    dh = 0 if cp1 * cp2 == 0 else (h2 - h1 + 180) % 360 - 180
    dH = 2 * math.sqrt(cp1 * cp2) * math.sin(math.radians(dh / 2))
    lm, cpm = (l1 + l2) / 2, (cp1 + cp2) / 2
    if cp1 * cp2 == 0:
        hm = h1 + h2
    elif abs(h1 - h2) <= 180:
        hm = (h1 + h2) / 2
    else:
        hm = (h1 + h2 + 360) / 2 if h1 + h2 < 360 else (h1 + h2 - 360) / 2
    t = (1 - 0.17 * math.cos(math.radians(hm - 30)) + 0.24 * math.cos(math.radians(2 * hm))
         + 0.32 * math.cos(math.radians(3 * hm + 6)) - 0.20 * math.cos(math.radians(4 * hm - 63)))
    rt = -math.sin(math.radians(60 * math.exp(-((hm - 275) / 25) ** 2))) * 2 * math.sqrt(cpm ** 7 / (cpm ** 7 + 25 ** 7))
    sl = 1 + 0.015 * (lm - 50) ** 2 / math.sqrt(20 + (lm - 50) ** 2)
    sc, sh = 1 + 0.045 * cpm, 1 + 0.015 * cpm * t
    dl, dc, dh_ = (l2 - l1) / sl, (cp2 - cp1) / sc, dH / sh
    return math.sqrt(dl * dl + dc * dc + dh_ * dh_ + rt * dc * dh_)


def shows(px, col):
    """Whether a pixel is the colour, or the colour blended at least a third
    into the background, as the edges of thin lines are drawn."""
    d = [c - b for c, b in zip(col, BACKGROUND)]
    n = sum(v * v for v in d)
    if n == 0:
        return False
    t = sum((p - b) * v for p, b, v in zip(px, BACKGROUND, d)) / n
    rest = distance(px, [b + t * v for b, v in zip(BACKGROUND, d)])
    return t >= 0.35 and rest <= 30


def read_png(path):
    """Width, height and rows of (r, g, b) pixels of an 8-bit, non-interlaced
    RGB or RGBA PNG, as Chromium writes its screenshots."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, head = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    w, h, depth, colour, _, _, interlace = head
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("PNG kind not handled: depth %d colour %d" % (depth, colour))
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pred) & 255
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, bpp)])
        prev = line
    return w, h, rows


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cadhost", required=True)
    ap.add_argument("--drawing", required=True)
    ap.add_argument("--site", help="the sample site's folder, holding demo.scr")
    ap.add_argument("--plugins", help="the plug-ins' folder, for the demo script")
    ap.add_argument("--keep", help="folder to leave the SVGs and the PNGs in")
    a = ap.parse_args()
    if bool(a.site) != bool(a.plugins):
        ap.error("--site and --plugins go together")
    work = tempfile.mkdtemp(prefix="cadhost-view-")
    try:
        return run(a, work)
    finally:
        if a.keep:
            os.makedirs(a.keep, exist_ok=True)
            for f in ("site.svg", "site.png", "demo/site.svg", "demo.png"):
                if os.path.exists(os.path.join(work, f)):
                    shutil.copy(os.path.join(work, f), os.path.join(a.keep, f.replace("/site", "")))
        shutil.rmtree(work, ignore_errors=True)


def run(a, work):
    svg = leader_view(a, work)
    if svg is None:
        return 1
    ok, legend = check_legend(svg)
    demo = None
    if a.site:
        demo = demo_view(a, work)
        if demo is None:
            return 1
        ok = check_road_strokes(demo) and ok
    if not os.access(CHROMIUM, os.X_OK):
        print("skipped: %s is not installed (Debian package chromium): the views were not rendered"
              % CHROMIUM)
        print("the checks of the SVG passed" if ok else "failed")
        return SKIPPED if ok else 1
    ok = check_picture(svg, legend, os.path.join(work, "site.png")) and ok
    if demo:
        ok = check_road_picture(demo, os.path.join(work, "demo.png")) and ok
    print("ok" if ok else "failed")
    return 0 if ok else 1


def leader_view(a, work):
    """The view of the drawing with a leader drawn on it; None when cadhost
    did not write it."""
    script = os.path.join(work, "view.scr")
    with open(script, "w") as f:
        f.write("leader 745500,4058000 745900,4058400\n\nnote\n\nzoom e\nview site.svg\n")
    p = subprocess.run([os.path.abspath(a.cadhost), "--drawing", os.path.abspath(a.drawing), script], cwd=work,
                       stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300)
    svg = os.path.join(work, "site.svg")
    if p.returncode != 0 or not os.path.exists(svg):
        print("cadhost did not write the view:\n" + p.stdout + p.stderr)
        return None
    return svg


def check_legend(svg):
    """The picture's size and its legend; answers whether they pass, and the
    legend's rows (layer, colour)."""
    root = ET.parse(svg).getroot()
    w, h = int(root.get("width")), int(root.get("height"))
    legend = [(l.get("data-layer"), rgb(l.get("stroke")))
              for l in root.iter(NS + "line") if l.get("data-layer")]
    ok = True
    if (w, h) > WINDOW or w > WINDOW[0] or h > WINDOW[1]:
        print("the picture, %dx%d, does not fit a %dx%d window" % (w, h, WINDOW[0], WINDOW[1]))
        ok = False
    names = [n for n, _ in legend]
    print("legend:", ", ".join("%s #%02x%02x%02x" % ((n,) + c) for n, c in legend))
    if sorted(names) != ["0", "ALIGNMENT", "POINTS"]:
        print("the legend does not list the layers drawn: %s" % names)
        ok = False
    for i, (n, c) in enumerate(legend):
        if contrast(c, BACKGROUND) < 4.5:
            print("%s's colour stands out from the background only %.1f:1" % (n, contrast(c, BACKGROUND)))
            ok = False
        for m, d in legend[i + 1:]:
            if distance(c, d) < 100:
                print("%s and %s are drawn in colours too close to tell apart" % (n, m))
                ok = False
    return ok, legend


def screenshot(svg, png):
    """Chromium's screenshot of the SVG in the window; False when it wrote
    none."""
    profile = png + ".profile"
    os.mkdir(profile)
    c = subprocess.run([CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                        "--no-first-run", "--disable-background-networking",
                        "--disable-component-update", "--disable-sync", "--hide-scrollbars",
                        "--user-data-dir=" + profile, "--screenshot=" + png,
                        "--window-size=%d,%d" % WINDOW, "file://" + svg],
                       stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300)
    if not os.path.exists(png):
        print("Chromium wrote no screenshot (exit %d):\n%s" % (c.returncode, c.stderr[-2000:]))
        return False
    return True


def check_picture(svg, legend, png):
    root = ET.parse(svg).getroot()
    w, h = int(root.get("width")), int(root.get("height"))
    planw = int(root.find(NS + "svg").get("width"))
    names = [n for n, _ in legend]
    if not screenshot(svg, png):
        return False
    ok = True
    pw, ph, rows = read_png(png)
    background = 0
    seen = {n: [0, 0] for n in names}  # pixels of each layer's colour: plan, panel
    for y, row in enumerate(rows[:h]):
        for x, px in enumerate(row[:w]):
            if distance(px, BACKGROUND) <= 6:
                background += 1
                continue
            for n, col in legend:
                if shows(px, col):
                    seen[n][0 if x < planw else 1] += 1
                    break
    print("screenshot %dx%d, picture %dx%d: background %d pixels; %s" % (
        pw, ph, w, h, background, ", ".join("%s %d+%d" % (n, p, q) for n, (p, q) in seen.items())))
    if background < w * h // 2:
        print("the background does not fill the picture: nothing or something else was drawn")
        ok = False
    # The road runs about a thousand pixels across the plan; the 42 points
    # each show a cross and their labels; the leader is a few hundred pixels.
    least = {"ALIGNMENT": 500, "POINTS": 42 * 5, "0": 50}
    for n, (inplan, inpanel) in seen.items():
        if inplan < least.get(n, 50):
            print("too little of %s shows in the plan" % n)
            ok = False
        if inpanel < 20:
            print("%s's legend row does not show its colour" % n)
            ok = False
    return ok


ROAD = "ALIGNMENT"
INDEX = "ZT_Indxcontours"
UNDER = ("ZT_Tin", "ZT_Mesh", "ZT_Regcontours", INDEX)  # what the road lies over
APART = 30     # least CIEDE2000 from the road's colour to those under it
ACROSS = 2     # least pixels across the road shows in the picture
STROKED = {NS + t for t in ("line", "polyline", "polygon", "path", "circle")}


def demo_view(a, work):
    """The view the demo script writes (site.svg), run as the demo runs it;
    None when it did not write it."""
    demo = os.path.join(work, "demo")
    shutil.copytree(a.site, demo)
    registry = os.path.join(demo, "registry.reg")
    with open(registry, "w") as f:
        f.write('REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VornSoftware\\ZTvornPkg]\n'
                '"Install_Dir"="%s/"\n' % demo)
    env = dict(os.environ, CADHOST_PLUGIN_PATH=a.plugins, TEMP=demo, CADHOST_REGISTRY=registry)
    svg = os.path.join(demo, "site.svg")
    p = subprocess.run([os.path.abspath(a.cadhost), "--drawing", "site.dxf", "demo.scr"], cwd=demo, env=env,
                       stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=600)
    if p.returncode != 0 or not os.path.exists(svg):
        print("the demo script did not write its view (exit %d):\n%s" % (p.returncode, p.stdout[-3000:]))
        return None
    return svg


def strokes(svg):
    """The strokes drawn in the plan by layer: a set of (colour, width in
    pixels) for each, from each stroked element and its layer's group."""
    root = ET.parse(svg).getroot()
    plan = root.find(NS + "svg")
    scale = float(plan.get("width")) / float(plan.get("viewBox").split()[2])  # pixels per unit
    out = {}
    for g in plan.findall(NS + "g"):
        for e in g:
            if e.tag not in STROKED:
                continue
            colour = e.get("stroke") or g.get("stroke")
            width = float(g.get("stroke-width"))
            m = re.search(r"stroke-width:\s*([0-9.eE+-]+)", e.get("style") or "")
            if m:  # a width of its own, in drawing units
                width = float(m.group(1)) * scale
            out.setdefault(g.get("data-layer"), set()).add((rgb(colour), width))
    return out


def check_road_strokes(svg):
    """The road stands apart in colour from the TIN, the mesh and the
    contours, and is drawn wider than the index contours, in the plan and in
    the legend."""
    s = strokes(svg)
    ok = True
    for n in (ROAD,) + UNDER:
        if not s.get(n):
            print("the demo's view draws nothing on %s" % n)
            ok = False
    if not ok:
        return False
    road = s[ROAD]
    for n in UNDER:
        least = min(ciede2000(c, u) for c, _ in road for u, _ in s[n])
        print("road over %s: CIEDE2000 %.1f (%s under %s)" % (
            n, least, " ".join("#%02x%02x%02x" % u for u, _ in s[n]),
            " ".join("#%02x%02x%02x" % c for c, _ in road)))
        if least < APART:
            print("the road's colour is too close to %s's to find it" % n)
            ok = False
    thinnest = min(w for _, w in road)
    index = max(w for _, w in s[INDEX])
    print("road %g pixels wide, index contours %g" % (thinnest, index))
    if not thinnest > index:
        print("the road is not drawn wider than the index contours")
        ok = False
    root = ET.parse(svg).getroot()
    rows = {l.get("data-layer"): float(l.get("stroke-width"))
            for l in root.iter(NS + "line") if l.get("data-layer")}
    if not rows.get(ROAD, 0) > rows.get(INDEX, 0):
        print("the road's legend row is not wider than the index contours': %s" % rows)
        ok = False
    return ok


def check_road_picture(svg, png):
    """In the rendered demo view the road shows in its colour along its
    length at least two pixels across (pixels at least a third of its colour:
    a road drawn one pixel wide shows less than one across, one drawn three
    wide about two and a half)."""
    if not screenshot(svg, png):
        return False
    root = ET.parse(svg).getroot()
    plan = root.find(NS + "svg")
    planw, planh = int(plan.get("width")), int(plan.get("height"))
    scale = planw / float(plan.get("viewBox").split()[2])
    colours = {c for c, _ in strokes(svg)[ROAD]}
    # The road's length in pixels, along the chords of its path.
    length = 0
    for g in plan.findall(NS + "g"):
        if g.get("data-layer") != ROAD:
            continue
        for e in g.findall(NS + "path"):
            ends = []
            for cmd, args in re.findall(r"([MLAZ])([^MLAZ]*)", e.get("d")):
                nums = [float(v) for v in re.findall(r"-?[\d.]+(?:e-?\d+)?", args)]
                if cmd == "M":
                    ends.append(None)
                if cmd != "Z":
                    ends.append((nums[-2], nums[-1]))
            for p, q in zip(ends, ends[1:]):
                if p and q:
                    length += math.dist(p, q) * scale
    _, _, rows = read_png(png)
    road = {}  # whether a pixel's colour is the road's, by colour
    shown = 0
    for row in rows[:planh]:
        for px in row[:planw]:
            if px not in road:
                road[px] = any(shows(px, c) for c in colours)
            shown += road[px]
    print("road: %d pixels in its colour along %.0f pixels of length (%.1f across)" % (
        shown, length, shown / max(length, 1)))
    if length < 100 or shown < ACROSS * length:
        print("the road does not show along its length %g pixels across" % ACROSS)
        return False
    return True


if __name__ == "__main__":
    sys.exit(main())
