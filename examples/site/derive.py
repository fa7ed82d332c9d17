#!/usr/bin/python3
"""Derives the sample site project from a real elevation grid.

Source: jacksboro_fault_dem.npz of Debian's python-matplotlib-data package
(/usr/share/matplotlib/mpl-data/sample_data/), a 3-arc-second grid of ground
elevations in metres over the Jacksboro fault in Campbell County, Tennessee,
given in geographic coordinates (WGS 84). Run with Debian's Python, which has
python3-numpy and python3-ezdxf:

    /usr/bin/python3 derive.py [OUTPUT_FOLDER]

It writes, into the output folder (default: the folder of this script):

  site.dat    survey points "E N Z" a line: irregular shots at UTM zone 16N
              coordinates (metres), elevations interpolated in the grid;
  site.flt    the breakline along the fault valley floor, one segment a line
              "x1 y1 z1 x2 y2 z2", every end a point of site.dat;
  site.bnd    the outer boundary and one void as segments "x1 y1 z1 x2 y2 z2";
  design.dat  the design surface: a graded building pad (a plane at 1 %);
  site.exd    cross-section lines across the road, "left distance,station,
              left x,left y,right x,right y" a line;
  site.dxf    the drawing: the road alignment (LWPOLYLINE with arcs) and
              survey points as inserts of the block ZTNODE (attributes point
              number, elevation, description).

Everything is deterministic: the random shots come from Python's own
generator with a fixed seed.
"""
import math
import os
import random
import sys

import ezdxf
import numpy

DEM = "/usr/share/matplotlib/mpl-data/sample_data/jacksboro_fault_dem.npz"

# ---- WGS 84 and UTM zone 16N (transverse Mercator, Krueger's series) -------
A = 6378137.0
F = 1 / 298.257223563
N = F / (2 - F)
E = math.sqrt(F * (2 - F))
RECT = A / (1 + N) * (1 + N ** 2 / 4 + N ** 4 / 64)  # rectifying radius
ALPHA = (N / 2 - 2 * N ** 2 / 3 + 5 * N ** 3 / 16,
         13 * N ** 2 / 48 - 3 * N ** 3 / 5,
         61 * N ** 3 / 240)
BETA = (N / 2 - 2 * N ** 2 / 3 + 37 * N ** 3 / 96,
        N ** 2 / 48 + N ** 3 / 15,
        17 * N ** 3 / 480)
DELTA = (2 * N - 2 * N ** 2 / 3 - 2 * N ** 3,
         7 * N ** 2 / 3 - 8 * N ** 3 / 5,
         56 * N ** 3 / 15)
K0 = 0.9996
LON0 = -87.0        # central meridian of zone 16
FALSE_E = 500000.0


def to_utm(lat, lon):
    p = math.radians(lat)
    l = math.radians(lon - LON0)
    t = math.sinh(math.atanh(math.sin(p)) - E * math.atanh(E * math.sin(p)))
    xi = math.atan2(t, math.cos(l))
    eta = math.atanh(math.sin(l) / math.sqrt(1 + t * t))
    x = eta + sum(a * math.cos(2 * j * xi) * math.sinh(2 * j * eta)
                  for j, a in enumerate(ALPHA, 1))
    y = xi + sum(a * math.sin(2 * j * xi) * math.cosh(2 * j * eta)
                 for j, a in enumerate(ALPHA, 1))
    return FALSE_E + K0 * RECT * x, K0 * RECT * y


def to_geo(east, north):
    xi = north / (K0 * RECT)
    eta = (east - FALSE_E) / (K0 * RECT)
    xp = xi - sum(b * math.sin(2 * j * xi) * math.cosh(2 * j * eta)
                  for j, b in enumerate(BETA, 1))
    ep = eta - sum(b * math.cos(2 * j * xi) * math.sinh(2 * j * eta)
                   for j, b in enumerate(BETA, 1))
    chi = math.asin(math.sin(xp) / math.cosh(ep))
    p = chi + sum(d * math.sin(2 * j * chi) for j, d in enumerate(DELTA, 1))
    return math.degrees(p), LON0 + math.degrees(math.atan2(math.sinh(ep), math.cos(xp)))


# ---- the elevation grid ------------------------------------------------------
class Grid:
    """Ground elevation at a UTM position, bilinear between the grid posts.

    The file's xmin/xmax and ymin/ymax are the outer edges of the cells
    (ymin is the northern edge: row 0 is the northernmost row); the posts sit
    at the cell centres, on whole multiples of 3 arc seconds.
    """

    def __init__(self, path):
        d = numpy.load(path)
        self.z = d["elevation"].astype(float)
        self.dx = float(d["dx"])
        self.dy = float(d["dy"])
        self.lon0 = float(d["xmin"]) + self.dx / 2
        self.lat0 = float(d["ymin"]) - self.dy / 2

    def at(self, east, north):
        lat, lon = to_geo(east, north)
        c = (lon - self.lon0) / self.dx
        r = (self.lat0 - lat) / self.dy
        i, j = int(math.floor(r)), int(math.floor(c))
        fr, fc = r - i, c - j
        z = self.z
        return (z[i, j] * (1 - fr) * (1 - fc) + z[i + 1, j] * fr * (1 - fc)
                + z[i, j + 1] * (1 - fr) * fc + z[i + 1, j + 1] * fr * fc)


# ---- plan geometry -------------------------------------------------------------
def r3(v):
    """Survey precision: millimetres, so every file names the same numbers."""
    return round(v, 3)


def inside(poly, x, y):
    """Even-odd test of a point against a closed polygon."""
    c = False
    for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            c = not c
    return c


def segdist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def polydist(pts, x, y):
    return min(segdist(x, y, *a, *b) for a, b in zip(pts, pts[1:]))


# ---- the site ----------------------------------------------------------------
# The survey covers a rectangle of UTM zone 16N across the fault valley: the
# steep flank of the mountain in the south-west, the straight valley that the
# fault has worn, the ridge beside it and the rolling upland in the north-east.
AREA = (744200.0, 4056700.0, 747200.0, 4060000.0)   # E min, N min, E max, N max

# Outer boundary of the model, inside the surveyed area, and a void: a pond
# on the upland that was not surveyed.
BOUNDARY = [(744330, 4056860), (745200, 4056800), (746150, 4056900),
            (747060, 4056840), (747100, 4057800), (747020, 4058900),
            (747080, 4059880), (746100, 4059860), (745300, 4059900),
            (744420, 4059850), (744300, 4058900), (744350, 4057900)]
VOID = [(746600, 4059350), (746720, 4059300), (746800, 4059380),
        (746790, 4059500), (746690, 4059560), (746590, 4059480)]

# The fault valley: a rough axis; the floor is searched across it.
VALLEY = ((744250.0, 4059950.0), (746050.0, 4056650.0))

# The road: points of intersection and the radius of the curve at each
# inner one; it leaves the foot of the mountain, crosses the valley and the
# ridge and ends at the pad on the upland.
ROAD = [(744700.0, 4057150.0), (745250.0, 4057650.0), (745750.0, 4058000.0),
        (746150.0, 4058700.0), (746420.0, 4058790.0)]
RADII = [300.0, 250.0, 200.0]

# The pad: a level-ish platform falling 1 % to the east, set at the mean
# ground elevation so that cut and fill roughly balance.
PAD = (746420.0, 4058690.0, 746720.0, 4058890.0)
PAD_FALL = 0.01

SHOTS = 2800          # irregular ground shots
SPACING = 30.0        # least distance between two shots (m)
SECTION_EVERY = 100.0
SECTION_HALF = 50.0


def valley_floor(grid):
    """Points along the lowest line of the fault valley, about 60 m apart.

    Every 10 m along the rough axis the lowest ground within 150 m across it
    is found; the offsets are smoothed (running median, then mean) so that
    the line follows the valley, not single low cells.
    """
    (ax, ay), (bx, by) = VALLEY
    length = math.hypot(bx - ax, by - ay)
    ux, uy = (bx - ax) / length, (by - ay) / length
    nx, ny = -uy, ux
    steps = int(length // 10)
    offsets = []
    for k in range(steps + 1):
        cx, cy = ax + ux * 10 * k, ay + uy * 10 * k
        best = min(range(-30, 31), key=lambda m: grid.at(cx + nx * 5 * m, cy + ny * 5 * m))
        offsets.append(5.0 * best)
    med = [sorted(offsets[max(0, k - 4):k + 5])[len(offsets[max(0, k - 4):k + 5]) // 2]
           for k in range(len(offsets))]
    smooth = [sum(med[max(0, k - 3):k + 4]) / len(med[max(0, k - 3):k + 4])
              for k in range(len(med))]
    pts = []
    for k in range(0, steps + 1, 6):
        x = ax + ux * 10 * k + nx * smooth[k]
        y = ay + uy * 10 * k + ny * smooth[k]
        if inside(BOUNDARY, x, y) and min(
                segdist(x, y, *a, *b) for a, b in zip(BOUNDARY, BOUNDARY[1:] + BOUNDARY[:1])) > 40:
            pts.append((r3(x), r3(y)))
    return pts


def shots(rng, keep_off):
    """Irregular shots: random positions at least SPACING apart (dart throwing
    with a bucket grid), none in the void and none near the breakline."""
    e0, n0, e1, n1 = AREA
    cell = SPACING
    buckets = {}
    out = []
    tries = 0
    while len(out) < SHOTS and tries < 200000:
        tries += 1
        x = r3(rng.uniform(e0, e1))
        y = r3(rng.uniform(n0, n1))
        if inside(VOID, x, y) or keep_off(x, y):
            continue
        bx, by = int((x - e0) // cell), int((y - n0) // cell)
        near = False
        for i in range(bx - 1, bx + 2):
            for j in range(by - 1, by + 2):
                for (px, py) in buckets.get((i, j), ()):
                    if math.hypot(px - x, py - y) < SPACING:
                        near = True
        if near:
            continue
        buckets.setdefault((bx, by), []).append((x, y))
        out.append((x, y))
    return out


def alignment():
    """The road as LWPOLYLINE vertices (x, y, bulge) and its plan elements.

    Each inner point of intersection gets a circular curve of its radius
    between two tangent points; the bulge of the curve's first vertex is
    tan(deflection / 4), positive when the road turns left (counter-clockwise).
    Elements: ("line", A, B) or ("arc", A, B, centre, radius, deflection).
    """
    verts = [(ROAD[0][0], ROAD[0][1], 0.0)]
    elements = []
    prev = ROAD[0]
    for k in range(1, len(ROAD) - 1):
        p0, p1, p2 = ROAD[k - 1], ROAD[k], ROAD[k + 1]
        a1 = math.atan2(p1[1] - p0[1], p1[0] - p0[0])
        a2 = math.atan2(p2[1] - p1[1], p2[0] - p1[0])
        defl = math.atan2(math.sin(a2 - a1), math.cos(a2 - a1))
        r = RADII[k - 1]
        t = r * math.tan(abs(defl) / 2)
        tc = (r3(p1[0] - t * math.cos(a1)), r3(p1[1] - t * math.sin(a1)))
        ct = (r3(p1[0] + t * math.cos(a2)), r3(p1[1] + t * math.sin(a2)))
        side = 1 if defl > 0 else -1
        centre = (tc[0] - side * r * math.sin(a1), tc[1] + side * r * math.cos(a1))
        elements.append(("line", prev, tc))
        bulge = math.tan(defl / 4)
        verts[-1] = verts[-1][:2] + (0.0,)
        verts.append((tc[0], tc[1], bulge))
        verts.append((ct[0], ct[1], 0.0))
        elements.append(("arc", tc, ct, centre, r, defl))
        prev = ct
    elements.append(("line", prev, ROAD[-1]))
    verts.append((ROAD[-1][0], ROAD[-1][1], 0.0))
    return verts, elements


def element_length(el):
    if el[0] == "line":
        return math.hypot(el[2][0] - el[1][0], el[2][1] - el[1][1])
    # The arc through the (rounded) tangent points: its chord and deflection.
    chord = math.hypot(el[2][0] - el[1][0], el[2][1] - el[1][1])
    r = chord / 2 / math.sin(abs(el[5]) / 2)
    return r * abs(el[5])


def point_at(el, s):
    """Position and direction (radians) at distance s along a plan element."""
    if el[0] == "line":
        (ax, ay), (bx, by) = el[1], el[2]
        a = math.atan2(by - ay, bx - ax)
        return ax + s * math.cos(a), ay + s * math.sin(a), a
    (ax, ay), (bx, by), (cx, cy), _, defl = el[1], el[2], el[3], el[4], el[5]
    r = math.hypot(ax - cx, ay - cy)
    side = 1 if defl > 0 else -1
    a0 = math.atan2(ay - cy, ax - cx)
    w = a0 + side * s / r
    return cx + r * math.cos(w), cy + r * math.sin(w), w + side * math.pi / 2


def sections(elements):
    """Section lines square to the road every SECTION_EVERY metres, from
    station 0 at its start: left end, right end, station."""
    out = []
    start = 0.0
    station = 0.0
    for el in elements:
        length = element_length(el)
        while station <= start + length + 1e-9:
            x, y, a = point_at(el, station - start)
            lx, ly = x - SECTION_HALF * math.sin(a), y + SECTION_HALF * math.cos(a)
            rx, ry = x + SECTION_HALF * math.sin(a), y - SECTION_HALF * math.cos(a)
            out.append((station, (r3(lx), r3(ly)), (r3(rx), r3(ry))))
            station += SECTION_EVERY
        start += length
    return out, start


def pad_points(rng, grid):
    """The design surface: the pad corners, its edges every 25 m and
    irregular points inside, all on one plane."""
    e0, n0, e1, n1 = PAD
    ec = (e0 + e1) / 2
    ground = [grid.at(e0 + i * 10, n0 + j * 10)
              for i in range(int((e1 - e0) // 10) + 1) for j in range(int((n1 - n0) // 10) + 1)]
    level = round(sum(ground) / len(ground), 1)
    pts = set()
    for i in range(int((e1 - e0) // 25) + 1):
        pts.add((e0 + 25 * i, n0))
        pts.add((e0 + 25 * i, n1))
    for j in range(int((n1 - n0) // 25) + 1):
        pts.add((e0, n0 + 25 * j))
        pts.add((e1, n0 + 25 * j))
    pts.add((e1, n1))
    inner = []
    while len(inner) < 150:
        x, y = r3(rng.uniform(e0 + 5, e1 - 5)), r3(rng.uniform(n0 + 5, n1 - 5))
        if all(math.hypot(x - a, y - b) >= 12 for a, b in inner):
            inner.append((x, y))
    pts = sorted(pts) + inner
    return [(x, y, r3(level - PAD_FALL * (x - ec))) for x, y in pts], level


def write_points(path, pts):
    with open(path, "w", newline="\n") as f:
        for x, y, z in pts:
            f.write("%.3f %.3f %.3f\n" % (x, y, z))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    grid = Grid(DEM)
    rng = random.Random(20260113)

    floor = valley_floor(grid)
    fault = [(x, y, r3(grid.at(x, y))) for x, y in floor]
    ground = shots(rng, lambda x, y: polydist(floor, x, y) < 12)
    site = [(x, y, r3(grid.at(x, y))) for x, y in ground]
    # The breakline's shots belong to the survey: the fault ends snap onto them.
    points = site + fault
    write_points(os.path.join(out, "site.dat"), points)

    with open(os.path.join(out, "site.flt"), "w", newline="\n") as f:
        for a, b in zip(fault, fault[1:]):
            f.write("%.3f %.3f %.3f %.3f %.3f %.3f\n" % (a + b))

    with open(os.path.join(out, "site.bnd"), "w", newline="\n") as f:
        for loop in (BOUNDARY, VOID):
            for a, b in zip(loop, loop[1:] + loop[:1]):
                f.write("%.3f %.3f 0.000 %.3f %.3f 0.000\n" % (a[0], a[1], b[0], b[1]))

    design, level = pad_points(rng, grid)
    write_points(os.path.join(out, "design.dat"), design)

    verts, elements = alignment()
    secs, length = sections(elements)
    with open(os.path.join(out, "site.exd"), "w", newline="\n") as f:
        for station, (lx, ly), (rx, ry) in secs:
            f.write("%.3f,%.3f,%.3f,%.3f,%.3f,%.3f\n" % (SECTION_HALF, station, lx, ly, rx, ry))

    write_drawing(os.path.join(out, "site.dxf"), verts, points, fault)
    print("site.dat: %d points (%d on the breakline); site.flt: %d segments; "
          "design.dat: %d points, pad level %.1f m; road %.3f m, %d sections"
          % (len(points), len(fault), len(fault) - 1, len(design), level, length, len(secs)))


def write_drawing(path, verts, points, fault):
    """The alignment and a few dozen survey points as ZTNODE inserts.

    The inserts' attributes come in the order the point readers take them:
    point number, elevation (not read), description.
    """
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 6  # metres
    doc.layers.add("ALIGNMENT", color=1)
    doc.layers.add("POINTS", color=3)
    blk = doc.blocks.new("ZTNODE")
    blk.add_circle((0, 0), 1.0)
    for tag, dy in (("PNTNO", 1.5), ("ELEV", 0.0), ("DESC", -1.5)):
        blk.add_attdef(tag, (1.5, dy), dxfattribs={"height": 1.0})
    msp = doc.modelspace()
    msp.add_lwpolyline(verts, format="xyb", dxfattribs={"layer": "ALIGNMENT"})

    def near(x, y):
        return min(points, key=lambda p: math.hypot(p[0] - x, p[1] - y))

    e0, n0, e1, n1 = AREA
    chosen = []
    # Control: the shots nearest to four spots well inside the boundary.
    for k, (fx, fy) in enumerate(((0.2, 0.2), (0.8, 0.2), (0.8, 0.8), (0.2, 0.8)), 1):
        chosen.append((k, near(e0 + fx * (e1 - e0), n0 + fy * (n1 - n0)), "CONTROL IRON PIN"))
    # Ground shots beside the road, every 150 m of its points of intersection.
    num = 200
    for (ax, ay), (bx, by) in zip(ROAD, ROAD[1:]):
        n = max(1, int(math.hypot(bx - ax, by - ay) // 150))
        for k in range(n):
            num += 1
            chosen.append((num, near(ax + (bx - ax) * (k + 0.5) / n, ay + (by - ay) * (k + 0.5) / n),
                           "GROUND"))
    # The breakline's shots, every other one: the fault valley floor.
    for k, p in enumerate(fault[::2]):
        chosen.append((101 + k, p, "FAULT, VALLEY FLOOR"))
    for number, (x, y, z), desc in chosen:
        ref = msp.add_blockref("ZTNODE", (x, y, z), dxfattribs={"layer": "POINTS"})
        for tag, text, dy in (("PNTNO", str(number), 1.5), ("ELEV", "%.3f" % z, 0.0),
                              ("DESC", desc, -1.5)):
            ref.add_attrib(tag, text, (x + 1.5, y + dy, z), dxfattribs={"height": 1.0})
    doc.saveas(path)


if __name__ == "__main__":
    main()
