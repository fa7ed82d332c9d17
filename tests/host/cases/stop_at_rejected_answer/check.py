"""A script that stopped leaves no drawing behind where --save pointed."""
import os
import sys

sys.exit(1 if os.path.exists(os.path.join(sys.argv[1], "out.dxf")) else 0)
