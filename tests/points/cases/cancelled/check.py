# A cancelled selection, file dialog or keyword prompt writes nothing.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import checks  # noqa: E402

checks.absent(sys.argv[1], ["out.asc", "nodelist.txt"])
