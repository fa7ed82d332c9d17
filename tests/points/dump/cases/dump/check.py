# The LISP form writes what the typed command wrote for the same selection.
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import dumpchecks as c  # noqa: E402

c.same_bytes(os.path.join(sys.argv[1], "lisp.dat"), os.path.join(HERE, "expected", "dump.dat"))
