# A break leaves no work file: neither the sort's (TEMP is the work folder
# here) nor the raw and faulted triangle files.
import os, sys
left = [f for f in os.listdir(sys.argv[1])
        if f.endswith((".ttin", ".ftin")) or f.startswith(("sortwk", "srfsort-", "."))]
assert not left, left
