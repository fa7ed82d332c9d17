# At survey coordinates the exports agree with those at the origin, moved.
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import checks  # noqa: E402

work = sys.argv[1]
origin = os.path.join(HERE, "..")
# PNEZD: number, northing, easting, elevation, description.
checks.same_moved(checks.rows(os.path.join(work, "comma.asc"), ",", 5),
                  checks.rows(os.path.join(origin, "pnezd", "expected", "comma.asc"), ",", 5),
                  {1: 1, 2: 0})
# XYZ: easting, northing, elevation.
checks.same_moved(checks.rows(os.path.join(work, "space.asc"), " ", 3),
                  checks.rows(os.path.join(origin, "xyz", "expected", "space.asc"), " ", 3),
                  {0: 0, 1: 1})
# Node listing records after the header and rule lines.
checks.same_moved(checks.rows(os.path.join(work, "nodelist.txt"), None, 5)[2:],
                  checks.rows(os.path.join(origin, "listnode", "expected", "nodelist.txt"),
                              None, 5)[2:],
                  {1: 1, 2: 0})
