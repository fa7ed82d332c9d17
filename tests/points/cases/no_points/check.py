# Without points nothing is written: no point file, no LandXML, no listing.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import checks  # noqa: E402

work = sys.argv[1]
checks.absent(work, ["nodelist.txt"] + [f for f in os.listdir(work)
                                       if f.endswith((".asc", ".xml"))])
