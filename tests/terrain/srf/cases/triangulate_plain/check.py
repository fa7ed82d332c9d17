# Nothing of the pipeline's intermediate files is left behind.
import os, sys
left = [f for f in os.listdir(sys.argv[1]) if f.endswith((".ttin", ".ftin")) or f.startswith("sortwk")]
assert not left, left
