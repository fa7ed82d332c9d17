# The LandXML document validates against the LandXML 1.1 schema.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import checks  # noqa: E402

checks.validate_landxml(os.path.join(sys.argv[1], "points.xml"))
