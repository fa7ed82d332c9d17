# A cancelled selection or file dialog, a file that cannot be created and a
# drawing without points write nothing.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import dumpchecks as c  # noqa: E402

c.absent(sys.argv[1], ["missing", "dump.dat"])
