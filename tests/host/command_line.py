#!/usr/bin/env python3
"""cadhost's command line: --help on standard output, options that lack their
file name, the exit status of a script run with and without --keep-going, and
Ctrl-C (SIGINT) breaking off a LISP loop while the session goes on."""
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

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
expect("--keep-going names the line as a stopped script does",
       '[host] s.scr:2: Unknown command "nosuch".' in out)
rc, out, _ = run([], "(setq a 1)\n\n(setq a 2)\n")
expect("a script that runs as written exits 0", rc == 0)
rc, out, _ = run(["missing.scr"])
expect("a script that cannot be opened exits 1", rc == 1 and 'Cannot open script "missing.scr"' in out)



def break_loops(script, markers):
    """Runs the script with --save and sends SIGINT each time the transcript
    shows the next marker (a loop has begun). The deadline only stops a hang.
    Answers the exit code (None on a hang), the transcript and whether the
    drawing was saved."""
    deadline = time.monotonic() + 30
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "s.scr"), "w") as f:
            f.write(script)
        p = subprocess.Popen([cadhost, "--save", "out.dxf", "s.scr"], cwd=work,
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
        out = b""
        pending = [m.encode() for m in markers]
        while time.monotonic() < deadline:
            ready, _, _ = select.select([p.stdout], [], [], 0.1)
            if ready:
                chunk = os.read(p.stdout.fileno(), 65536)
                if not chunk:
                    break
                out += chunk
            while pending and pending[0] in out:
                p.send_signal(signal.SIGINT)
                pending.pop(0)
        try:
            rc = p.wait(timeout=max(0.0, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
            rc = None
        saved = os.path.exists(os.path.join(work, "out.dxf"))
        return rc, out.decode("utf-8", "replace"), saved


# Ctrl-C ends (while t) and (while 0 ...) with "*Cancel*"; the next lines run,
# the drawing is saved and the run exits 0 (a break is no failure).
rc, out, saved = break_loops(
    '(while t)\n(princ "after the first")\n(setq i 0)\n(while 0 (setq i (+ i 1)))\n'
    '(princ "after the second")\n',
    ["(while t)", "(while 0 (setq i (+ i 1)))"])
expect("Ctrl-C ends the loops (no hang)", rc is not None)
expect("Ctrl-C shows *Cancel* for each loop", out.count("*Cancel*") == 2)
expect("the line after a broken loop runs", "after the first" in out and "after the second" in out)
expect("a session whose loops were broken saves and exits 0", rc == 0 and saved)

for f in failures:
    print("FAILED:", f)
sys.exit(1 if failures else 0)
