#!/usr/bin/env python3
"""Renders cadhost's view of the sample site in headless Chromium and checks
that the picture shows the drawing: mostly the dark background, the road in
red (layer ALIGNMENT, colour 1) and the survey points in green (layer POINTS,
colour 3).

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
BACKGROUND = (0x1E, 0x1E, 0x1E)
SKIPPED = 77  # the exit code CTest reads as "skipped"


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
        f.write("zoom e\nview site.svg\n")
    p = subprocess.run([os.path.abspath(a.cadhost), "--drawing", os.path.abspath(a.drawing), script], cwd=work,
                       stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300)
    svg = os.path.join(work, "site.svg")
    if p.returncode != 0 or not os.path.exists(svg):
        print("cadhost did not write the view:\n" + p.stdout + p.stderr)
        return 1
    root = ET.parse(svg).getroot()
    w, h = int(root.get("width")), int(root.get("height"))
    png = os.path.join(work, "site.png")
    profile = os.path.join(work, "profile")
    os.mkdir(profile)
    # The window has the picture's own size, so the screenshot is the whole view.
    c = subprocess.run([CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                        "--no-first-run", "--disable-background-networking",
                        "--disable-component-update", "--disable-sync", "--hide-scrollbars",
                        "--user-data-dir=" + profile, "--screenshot=" + png,
                        "--window-size=%d,%d" % (w, h), "file://" + svg],
                       stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300)
    if not os.path.exists(png):
        print("Chromium wrote no screenshot (exit %d):\n%s" % (c.returncode, c.stderr[-2000:]))
        return 1
    pw, ph, rows = read_png(png)
    total = pw * ph
    background = red = green = 0
    for row in rows:
        for r, g, b in row:
            if abs(r - BACKGROUND[0]) + abs(g - BACKGROUND[1]) + abs(b - BACKGROUND[2]) <= 6:
                background += 1
            elif r > 140 and g < 90 and b < 90:
                red += 1
            elif g > 140 and r < 90 and b < 90:
                green += 1
    print("screenshot %dx%d: background %d, red %d, green %d pixels" % (pw, ph, background, red, green))
    ok = True
    if (pw, ph) != (w, h):
        print("screenshot is %dx%d, the picture %dx%d" % (pw, ph, w, h))
        ok = False
    if background < total // 2:
        print("the background does not fill the picture: nothing or something else was drawn")
        ok = False
    # The road runs about a thousand pixels across the picture; the 42 points
    # each show a cross.
    if red < 500:
        print("too little of the road (red) shows")
        ok = False
    if green < 42 * 5:
        print("too little of the survey points (green) shows")
        ok = False
    print("ok" if ok else "failed")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
