# A cancelled or refused run leaves no triangle file and no work file.
import os, sys
files = sorted(os.listdir(sys.argv[1]))
assert "site.tin" not in files and not any(f.startswith("sortwk") or f.endswith(".ttin") for f in files), files
