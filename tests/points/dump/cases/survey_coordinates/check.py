# Moved to survey coordinates (500000, 4500000) the dump and the profiles
# agree with those at the origin: the dump moved (each value within the
# fourth decimal's rounding at both places), the profiles line for line (a
# station is a distance, an elevation a height: neither moves).
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import dumpchecks as c  # noqa: E402

work = sys.argv[1]
origin = os.path.join(HERE, "..")
c.same_records(os.path.join(work, "dump.dat"), os.path.join(origin, "dump", "expected", "dump.dat"),
               (c.SURVEY[0], c.SURVEY[1], 0), 1.0001e-4)
for name in ("profile.pfl", "station1000.pfl", "outside.pfl"):
    c.same_records(os.path.join(work, name), os.path.join(origin, "profile", "expected", name),
                   (0, 0), 1e-6)
tin = os.path.join(work, "site.tin")
c.check_profile(os.path.join(work, "profile.pfl"), tin, c.make_inputs.MAIN, 0, True, True,
                *c.SURVEY)
