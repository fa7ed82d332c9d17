# The same checks as at the origin: contours at survey coordinates lie at
# their elevations on their layers, raw and smoothed.
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
exec(open(os.path.join(here, "..", "contours_raw_and_smoothed", "check.py")).read())
