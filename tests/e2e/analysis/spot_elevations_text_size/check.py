# (setvar "TEXTSIZE" 10) with an integer sets the real system variable: the
# spot elevation's leader text is 10 high.
import os
import sys

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import checks  # noqa: E402

checks.check_leaders(HERE, sys.argv[1])
doc = ezdxf.readfile(os.path.join(sys.argv[1], "out.dxf"))
heights = [m.dxf.char_height for m in doc.modelspace().query("MTEXT")]
assert heights == [10], heights
print("ok")
