# The release-15 profiles are the release-18 build's for the same drawing,
# TIN and alignment without its start and end lines (the alignment that
# starts outside the TIN has no start line there to begin with).
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import dumpchecks as c  # noqa: E402

work = sys.argv[1]
release18 = os.path.join(HERE, "..", "profile", "expected")
for name, first, last in (("profile.pfl", 1, -1), ("station1000.pfl", 1, -1),
                          ("outside.pfl", 0, -1)):
    want = c.text(os.path.join(release18, name)).splitlines(True)[first:last]
    if c.text(os.path.join(work, name)) != b"".join(want):
        c.fail("%s is not the release-18 profile without its end lines" % name)
