# A drawing that ezdxf wrote, with characters beyond the BMP escaped in
# eight digits (\U+0001f600), is opened as one character each: saved again,
# each is the pair of surrogate escapes the host writes for it, and no
# control character U+0001 or U+0002 followed by hex text appears.
import os, sys
raw = open(os.path.join(sys.argv[1], "out.dxf"), encoding="cp1252").read().split("\n")
want = r"smile \U+D83D\U+DE00, \U+4E2D\U+6587 and \U+D840\U+DC00"
assert want in raw, [l for l in raw if "smile" in l]
print("ok")
