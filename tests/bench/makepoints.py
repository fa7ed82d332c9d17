#!/usr/bin/env python3
"""Benchmark inputs: point files of x y z per line.

    makepoints.py random N OUT   N points uniform on a 1 km square, full digits
    makepoints.py survey N OUT   N shots at UTM coordinates (zone-like eastings
                                 and northings), 3 decimals, on rolling ground

The same N and kind give the same file (fixed seeds).
"""
import math
import random
import sys


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("random", "survey"):
        sys.exit(__doc__)
    kind, n, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    rng = random.Random(19 if kind == "random" else 20)
    side = 1000.0 * max(1.0, math.sqrt(n / 1e6))
    with open(out, "w") as f:
        lines = []
        for _ in range(n):
            if kind == "random":
                x, y, z = rng.random() * side, rng.random() * side, rng.random() * 100
                lines.append("%r %r %r\n" % (x, y, z))
            else:
                x = 512000 + rng.random() * side
                y = 4012000 + rng.random() * side
                z = 300 + 20 * math.sin(x / 170.0) * math.cos(y / 230.0) + rng.random() * 0.05
                lines.append("%.3f %.3f %.3f\n" % (x, y, z))
            if len(lines) == 65536:
                f.writelines(lines)
                lines = []
        f.writelines(lines)


if __name__ == "__main__":
    main()
