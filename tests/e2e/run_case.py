#!/usr/bin/env python3
"""Runs one end-to-end case of cadhost and compares what it wrote.

A case is a folder:
  script.scr     the cadhost script, run in a fresh work folder
  args           optional: further cadhost arguments, one line, e.g.
                 --drawing in.dxf --save out.dxf (paths relative to the work folder)
  env            optional: NAME=VALUE lines added to the environment; $WORK
                 stands for the work folder
  fixtures       optional: shared input files copied into the work folder first,
                 one a line: a path below the fixtures folder (tests/fixtures),
                 then optionally the name to give it there (default: its own)
  input/         optional: the case's own files, copied into the work folder
  expected.out   the transcript (standard output), with the work folder's
                 path written as $WORK
  expected/      optional: files that must exist in the work folder with
                 exactly these bytes
  expected.rc    optional: the exit code (default 0)
  absent         optional: files that must not exist in the work folder after
                 the run, one a line (a drawing that must not have been saved)
  read_only      optional: folders of the work folder that cadhost may not write,
                 one a line: made read-only for the run; where the runner is root
                 (whom no permission stops) cadhost runs as the unprivileged user
                 nobody, and without a way to do so the case is skipped
  check.py       optional: run as `/usr/bin/python3 check.py WORK` after cadhost; a
                 non-zero exit fails the case (for checks such as ezdxf reads),
                 except 77: the check could not run here (it says why), and a
                 case that passed all else exits with 77, which CTest shows as
                 skipped

--update rewrites expected.out, expected.rc and the files already present in
expected/ from the run: goldens are made this way and then read by hand.
"""
import argparse
import difflib
import os
import shutil
import subprocess
import sys
import tempfile

FIXTURES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "fixtures")
SKIPPED = 77  # check.py's and this runner's exit code for "could not run here"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cadhost", required=True)
    ap.add_argument("--plugins", required=True)
    ap.add_argument("--case", required=True)
    ap.add_argument("--fixtures", default=FIXTURES, help="the shared fixtures folder")
    ap.add_argument("--update", action="store_true")
    ap.add_argument("--keep", action="store_true", help="keep the work folder")
    a = ap.parse_args()
    case = os.path.abspath(a.case)
    work = tempfile.mkdtemp(prefix="cadhost-case-")
    try:
        result = run(a, case, work)
    finally:
        if a.keep:
            print("work folder:", work)
        else:
            shutil.rmtree(work, ignore_errors=True)
    if result == SKIPPED:
        return SKIPPED
    return 0 if result else 1


def copy_fixtures(case, fixtures, work):
    """Copies the shared inputs the case's fixtures file names."""
    listing = os.path.join(case, "fixtures")
    if not os.path.exists(listing):
        return
    for line in open(listing, encoding="utf-8").read().splitlines():
        fields = line.split()
        if not fields:
            continue
        source = os.path.join(fixtures, fields[0])
        target = os.path.join(work, fields[1] if len(fields) > 1 else os.path.basename(fields[0]))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(source, target)


def unprivileged(work):
    """The command prefix that runs cadhost without the power to ignore
    permissions ([] when the runner has none), or None when there is no way
    to; as root, the work folder is opened to that user."""
    if os.geteuid() != 0:
        return []
    prefix = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
    if not shutil.which("setpriv"):
        return None
    for root, dirs, files in os.walk(work):
        os.chmod(root, 0o777)
        for f in files:
            os.chmod(os.path.join(root, f), 0o666)
    # The work folder lies below a folder that user may not enter, perhaps.
    probe = subprocess.run(prefix + ["test", "-r", os.path.join(work, "script.scr")])
    return prefix if probe.returncode == 0 else None


def run(a, case, work):
    copy_fixtures(case, a.fixtures, work)
    inp = os.path.join(case, "input")
    if os.path.isdir(inp):
        shutil.copytree(inp, work, dirs_exist_ok=True)
    env = dict(os.environ)
    env["CADHOST_PLUGIN_PATH"] = a.plugins
    env["TEMP"] = work
    env["CADHOST_CDATE"] = "20261216.10305500"
    env.pop("CADHOST_REGISTRY", None)
    envfile = os.path.join(case, "env")
    if os.path.exists(envfile):
        for line in open(envfile, encoding="utf-8").read().splitlines():
            if "=" in line:
                k, v = line.split("=", 1)
                env[k.strip()] = v.replace("$WORK", work)
    args = []
    argfile = os.path.join(case, "args")
    if os.path.exists(argfile):
        args = open(argfile, encoding="utf-8").read().split()
    script = os.path.join(work, "script.scr")
    shutil.copy(os.path.join(case, "script.scr"), script)
    prefix, locked = [], []
    listing = os.path.join(case, "read_only")
    if os.path.exists(listing):
        prefix = unprivileged(work)
        if prefix is None:
            print("read_only: no way to run cadhost without root's power over permissions")
            return SKIPPED
        locked = [os.path.join(work, name)
                  for name in open(listing, encoding="utf-8").read().split()]
        for folder in locked:
            os.chmod(folder, 0o555)
    try:
        p = subprocess.run(prefix + [a.cadhost] + args + ["script.scr"], cwd=work, env=env,
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=600)
    finally:
        for folder in locked:
            os.chmod(folder, 0o755)
    out = p.stdout.decode("utf-8", "replace").replace(work, "$WORK")
    ok = True
    rcfile = os.path.join(case, "expected.rc")
    want_rc = int(open(rcfile).read().strip()) if os.path.exists(rcfile) else 0
    outfile = os.path.join(case, "expected.out")
    if a.update:
        open(outfile, "w", encoding="utf-8", newline="").write(out)
        if p.returncode != 0:
            open(rcfile, "w").write("%d\n" % p.returncode)
        elif os.path.exists(rcfile):
            os.remove(rcfile)
    else:
        want = open(outfile, encoding="utf-8", newline="").read() if os.path.exists(outfile) else ""
        if out != want:
            ok = False
            sys.stdout.write("transcript differs:\n")
            sys.stdout.writelines(difflib.unified_diff(
                want.splitlines(True), out.splitlines(True), "expected.out", "actual"))
        if p.returncode != want_rc:
            ok = False
            print("exit code %d, expected %d" % (p.returncode, want_rc))
    if p.stderr:
        sys.stdout.write("stderr:\n" + p.stderr.decode("utf-8", "replace"))
    expdir = os.path.join(case, "expected")
    if os.path.isdir(expdir):
        for root, _, files in os.walk(expdir):
            for f in files:
                exp = os.path.join(root, f)
                rel = os.path.relpath(exp, expdir)
                got = os.path.join(work, rel)
                if a.update and os.path.exists(got):
                    shutil.copy(got, exp)
                    continue
                if not os.path.exists(got):
                    ok = False
                    print("missing file:", rel)
                elif open(got, "rb").read() != open(exp, "rb").read():
                    ok = False
                    print("file differs:", rel)
                    try:
                        sys.stdout.writelines(difflib.unified_diff(
                            open(exp, encoding="utf-8", errors="replace").read().splitlines(True),
                            open(got, encoding="utf-8", errors="replace").read().splitlines(True),
                            rel, "actual"))
                    except OSError:
                        pass
    absent = os.path.join(case, "absent")
    if os.path.exists(absent):
        for name in open(absent, encoding="utf-8").read().split():
            if os.path.lexists(os.path.join(work, name)):
                ok = False
                print("file made, which must not be:", name)
    check = os.path.join(case, "check.py")
    if os.path.exists(check):
        # Checks use Debian's Python, where the python3-ezdxf package lives.
        py = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
        c = subprocess.run([py, check, work], capture_output=True)
        if c.returncode == SKIPPED:
            print("check.py could not run here:")
            sys.stdout.write(c.stdout.decode() + c.stderr.decode())
            return SKIPPED if ok else False
        if c.returncode != 0:
            ok = False
            print("check.py failed:")
            sys.stdout.write(c.stdout.decode() + c.stderr.decode())
    return ok


if __name__ == "__main__":
    sys.exit(main())
