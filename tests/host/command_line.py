#!/usr/bin/env python3
"""cadhost's command line: --help on standard output, options that lack their
file name, and the exit status of a script run with and without --keep-going."""
import os
import subprocess
import sys
import tempfile

cadhost = sys.argv[1]
failures = []


def run(args, script=None):
    with tempfile.TemporaryDirectory() as work:
        if script is not None:
            with open(os.path.join(work, "s.scr"), "w") as f:
                f.write(script)
            args = args + ["s.scr"]
        p = subprocess.run([cadhost] + args, cwd=work, stdin=subprocess.DEVNULL,
                           capture_output=True, text=True, timeout=60)
        return p.returncode, p.stdout, p.stderr


def expect(name, cond):
    if not cond:
        failures.append(name)


rc, out, err = run(["--help"])
expect("--help exits 0", rc == 0)
expect("--help writes to standard output", out.startswith("usage: cadhost") and err == "")
for word in ["--drawing", "--save", "--keep-going", "/b", "x,y", "key=value", "*cancel*",
             "Exit status"]:
    expect("--help names " + word, word in out)

for option in ["--save", "--drawing", "/b"]:
    rc, out, err = run([option])
    expect(option + " alone exits 2", rc == 2)
    expect(option + " alone says what is missing", option + " needs a file name" in err)

rc, out, err = run(["--frobnicate"])
expect("unknown option exits 2", rc == 2 and "unknown option --frobnicate" in err)

# The same bad line: the script stops there, or with --keep-going goes on.
script = "(setq a 1)\nnosuch\n(setq a 2)\n"
rc, out, _ = run([], script)
expect("a stopped script exits 1", rc == 1)
expect("a stopped script names its line", 's.scr:2: Unknown command "nosuch".' in out)
expect("a stopped script runs nothing after the line", "(setq a 2)" not in out)
rc, out, _ = run(["--keep-going"], script)
expect("--keep-going runs the rest", rc == 0 and "(setq a 2)" in out)
rc, out, _ = run([], "(setq a 1)\n\n(setq a 2)\n")
expect("a script that runs as written exits 0", rc == 0)
rc, out, _ = run(["missing.scr"])
expect("a script that cannot be opened exits 1", rc == 1 and 'Cannot open script "missing.scr"' in out)

for f in failures:
    print("FAILED:", f)
sys.exit(1 if failures else 0)
