# A 2-D fault along a row of the grid, through its middle point, is already
# held by two TIN edges: nothing is reported and each build's triangle file
# is the one it makes without the fault, byte for byte.
import os, sys
work = sys.argv[1]
read = lambda n: open(os.path.join(work, n), "rb").read()
assert read("faulted.tin") == read("plain.tin")
assert read("faulted2.tin") == read("plain2.tin")
print("ok")
