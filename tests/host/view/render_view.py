#!/usr/bin/env python3
"""Renders cadhost's view of the sample site in headless Chromium, in a
1400 by 1000 window, and checks that the picture shows the drawing as a
reader would want it: the whole picture inside the window, mostly the light
background, a legend row for each layer drawn (the road on ALIGNMENT, the
survey points on POINTS, a leader on layer 0) in colours distinct from each
other and standing out from the background, and each of those colours seen
both in the plan and in the legend.

    render_view.py --cadhost CADHOST --drawing site.dxf [--keep DIR]

Skips when Chromium is not installed: prints why and exits with 77, which
CTest shows as skipped.
"""
import argparse
import os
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
    ap.add_argument("--keep", help="folder to leave the SVG and the PNG in")
    a = ap.parse_args()
    if not os.access(CHROMIUM, os.X_OK):
        print("skipped: %s is not installed (Debian package chromium)" % CHROMIUM)
        return SKIPPED
    work = tempfile.mkdtemp(prefix="cadhost-view-")
    try:
        return run(a, work)
    finally:
        if a.keep:
            os.makedirs(a.keep, exist_ok=True)
            for f in ("site.svg", "site.png"):
                if os.path.exists(os.path.join(work, f)):
                    shutil.copy(os.path.join(work, f), a.keep)
        shutil.rmtree(work, ignore_errors=True)


def run(a, work):
    script = os.path.join(work, "view.scr")
    with open(script, "w") as f:
        f.write("leader 745500,4058000 745900,4058400\n\nnote\n\nzoom e\nview site.svg\n")
    p = subprocess.run([os.path.abspath(a.cadhost), "--drawing", os.path.abspath(a.drawing), script], cwd=work,
                       stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300)
    svg = os.path.join(work, "site.svg")
    if p.returncode != 0 or not os.path.exists(svg):
        print("cadhost did not write the view:\n" + p.stdout + p.stderr)
        return 1
    root = ET.parse(svg).getroot()
    w, h = int(root.get("width")), int(root.get("height"))
    planw = int(root.find(NS + "svg").get("width"))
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
    png = os.path.join(work, "site.png")
    profile = os.path.join(work, "profile")
    os.mkdir(profile)
    c = subprocess.run([CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                        "--no-first-run", "--disable-background-networking",
                        "--disable-component-update", "--disable-sync", "--hide-scrollbars",
                        "--user-data-dir=" + profile, "--screenshot=" + png,
                        "--window-size=%d,%d" % WINDOW, "file://" + svg],
                       stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300)
    if not os.path.exists(png):
        print("Chromium wrote no screenshot (exit %d):\n%s" % (c.returncode, c.stderr[-2000:]))
        return 1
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
    print("ok" if ok else "failed")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
