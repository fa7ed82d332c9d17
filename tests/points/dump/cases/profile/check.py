# The profiles against the geometry computed afresh: start and end lines at
# the TIN's elevations of the first and last vertex, the crossings on the
# surface, the start station 1000 moving every line by 1000 (the POLYLINE
# copy of the alignment gives the LWPOLYLINE's profile), and no start line
# for an alignment that starts outside the TIN.
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import dumpchecks as c  # noqa: E402

work = sys.argv[1]
tin = os.path.join(work, "site.tin")
c.check_profile(os.path.join(work, "profile.pfl"), tin, c.make_inputs.MAIN, 0, True, True)
c.check_profile(os.path.join(work, "station1000.pfl"), tin, c.make_inputs.MAIN, 1000, True, True)
c.same_records(os.path.join(work, "station1000.pfl"), os.path.join(work, "profile.pfl"),
               (1000, 0), 1e-9)
c.check_profile(os.path.join(work, "outside.pfl"), tin, c.make_inputs.OUTSIDE, 0, False, True)
c.absent(work, ["missing.tin"])
