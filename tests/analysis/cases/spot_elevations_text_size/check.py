# (setvar "TEXTSIZE" 10) with an integer sets the real system variable: the
# spot elevation's leader text is 10 high.
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import checks  # noqa: E402

checks.check_leaders(HERE, sys.argv[1])
checks.check_text_heights(sys.argv[1], [10])
print("ok")
