# The leaders in the saved drawing start at the pick at elevation 0, end at
# the text point and carry the elevation text at the drawing's precision.
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import checks  # noqa: E402

checks.check_leaders(HERE, sys.argv[1])
