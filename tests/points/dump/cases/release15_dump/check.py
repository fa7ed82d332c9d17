# For the same selections the release-15 build writes the release-18 build's
# files byte for byte; the refusals write nothing.
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import dumpchecks as c  # noqa: E402

work = sys.argv[1]
for name in ("dump.dat", "picked.dat"):
    c.same_bytes(os.path.join(work, name), os.path.join(HERE, "..", "dump", "expected", name))
c.absent(work, ["missing"])
