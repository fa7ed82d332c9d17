# A file that cannot be created leaves nothing behind.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import checks  # noqa: E402

checks.absent(sys.argv[1], ["missing", "out.asc", "out.xml"])
