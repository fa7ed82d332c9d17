#!/usr/bin/env python3
"""Runs the triangulate command of two builds on the same generated point
files and compares the triangle files they write, byte for byte; prints the
command's wall time (median of alternating runs) and peak resident memory
for each build.

    compare_tin.py OLD_BUILD NEW_BUILD [--sizes 100000,1000000]
                   [--kinds random,survey] [--plugins srf,SRFsrf2000] [--runs 3]

A build is a CMake build folder holding host/cadhost and plugins/. Exits 1
when any pair of files differs. Not a test: it takes minutes at a million
points; run it by hand after changing the triangulation.
"""
import argparse
import filecmp
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

SCRIPTS = {
    "srf": '(xload "srf")\n(srfopen "site.dat")\ntriangulate\naccept\n',
    "SRFsrf2000": '(arxload "SRFsrf2000")\n(srfopen "site.dat")\ntriangulate\naccept\n',
}


def run(build, plugin, points, work):
    """Triangulates points in a fresh folder work; gives the seconds taken and
    the peak resident memory in MiB."""
    if os.path.exists(work):
        shutil.rmtree(work)
    os.makedirs(work)
    shutil.copy(points, os.path.join(work, "site.dat"))
    with open(os.path.join(work, "script.scr"), "w") as f:
        f.write(SCRIPTS[plugin])
    env = dict(os.environ, CADHOST_PLUGIN_PATH=os.path.join(build, "plugins"), TEMP=work,
               TMPDIR=work)
    env.pop("CADHOST_REGISTRY", None)
    log = os.path.join(work, "transcript.txt")
    start = time.monotonic()
    with open(log, "wb") as out:
        p = subprocess.Popen([os.path.join(build, "host", "cadhost"), "script.scr"], cwd=work,
                             env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=out)
        _, status, usage = os.wait4(p.pid, 0)
    seconds = time.monotonic() - start
    if status != 0 or not os.path.exists(os.path.join(work, "site.tin")):
        sys.exit("%s failed in %s:\n%s" % (build, work, open(log).read()))
    return seconds, usage.ru_maxrss / 1024.0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--sizes", default="100000,1000000")
    ap.add_argument("--kinds", default="random,survey")
    ap.add_argument("--plugins", default="srf,SRFsrf2000")
    ap.add_argument("--runs", type=int, default=1)
    a = ap.parse_args()
    a.old, a.new = os.path.abspath(a.old), os.path.abspath(a.new)
    differ = False
    top = tempfile.mkdtemp(prefix="compare-tin-")
    try:
        for kind in a.kinds.split(","):
            for n in (int(s) for s in a.sizes.split(",")):
                points = os.path.join(top, "%s-%d.dat" % (kind, n))
                subprocess.run([sys.executable, os.path.join(HERE, "makepoints.py"), kind, str(n),
                                points], check=True)
                for plugin in a.plugins.split(","):
                    times = {"old": [], "new": []}
                    memory = {"old": 0.0, "new": 0.0}
                    for _ in range(a.runs):
                        for which in ("old", "new"):
                            build = a.old if which == "old" else a.new
                            seconds, mib = run(build, plugin, points, os.path.join(top, which))
                            times[which].append(seconds)
                            memory[which] = max(memory[which], mib)
                    same = filecmp.cmp(os.path.join(top, "old", "site.tin"),
                                       os.path.join(top, "new", "site.tin"), shallow=False)
                    differ = differ or not same
                    print("%-10s %-7s %8d points: old %.2f s %.0f MiB, new %.2f s %.0f MiB, "
                          "site.tin %s (%d bytes)" % (
                        plugin, kind, n, statistics.median(times["old"]), memory["old"],
                        statistics.median(times["new"]), memory["new"], "same" if same else "DIFFERS",
                        os.path.getsize(os.path.join(top, "new", "site.tin"))), flush=True)
    finally:
        shutil.rmtree(top, ignore_errors=True)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
