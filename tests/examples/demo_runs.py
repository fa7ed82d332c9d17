#!/usr/bin/env python3
"""Runs examples/site/demo.scr as examples/run-demo.sh does and checks that it
runs as written (exit 0, no host message about a bad line), that the three
volume reports come each after comment lines that say what it is, and that
the spot-elevation notes are tall enough to read on the site's plan view.

    demo_runs.py --cadhost CADHOST --plugins DIR --site examples/site
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cadhost", required=True)
    ap.add_argument("--plugins", required=True)
    ap.add_argument("--site", required=True)
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="cadhost-demo-")
    try:
        return run(a, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run(a, work):
    shutil.copytree(a.site, work, dirs_exist_ok=True)
    with open(os.path.join(work, "registry.reg"), "w") as f:
        f.write('REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VornSoftware\\ZTvornPkg]\n'
                '"Install_Dir"="%s/"\n' % work)
    env = dict(os.environ, CADHOST_PLUGIN_PATH=a.plugins, TEMP=work,
               CADHOST_REGISTRY=os.path.join(work, "registry.reg"))
    p = subprocess.run([os.path.abspath(a.cadhost), "--drawing", "site.dxf", "--save", "site-out.dxf",
                        "demo.scr"], cwd=work, env=env, stdin=subprocess.DEVNULL,
                       capture_output=True, text=True, timeout=600)
    out = p.stdout
    problems = []
    if p.returncode != 0:
        problems.append("exit code %d" % p.returncode)
    problems += ["host message: " + l for l in out.splitlines() if l.startswith("[host]")]
    # Each report: the comment lines before the command that makes it.
    reports = [("volumes", "Cubic Meters", "grid"), ("(ztvolm)", "Cubic Meters", "exact"),
               ("(ztvol)", "Cubic Yards", "feet")]
    for command, unit, word in reports:
        m = re.search(r"((?:Command: ;[^\n]*\n)+)Command: %s\n(?:(?!Command: )[^\n]*\n|Command: \n)*?"
                      r"Cut=[^\n]* %s\n" % (re.escape(command), unit), out)
        if not m:
            problems.append("%s: no report in %s after comment lines" % (command, unit))
        elif word not in m.group(1):
            problems.append("%s: the comment before it does not say '%s'" % (command, word))
    heights = []
    lines = [l.strip() for l in open(os.path.join(work, "site-out.dxf")).read().splitlines()]
    kind = None
    for code, value in zip(lines[0::2], lines[1::2]):
        if code == "0":
            kind = value
        elif code == "40" and kind == "MTEXT":
            heights.append(float(value))
    # The 3 km site is drawn about 1000 pixels high: 10 m is 3 pixels.
    if len(heights) != 2 or min(heights) < 20:
        problems.append("spot-elevation note heights %s" % heights)
    for pr in problems:
        print(pr)
    if problems:
        sys.stdout.write(out[-3000:])
    print("ok" if not problems else "failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
