#!/usr/bin/env python3
"""Runs cadhost where writing fails or runs collide, and checks that nothing
is lost: every plug-in's output is replaced only when complete, a failure is
said with the file's name, and work files are private and removed.

Cases (one test each):
  concurrent_triangulations  pairs of triangulations started together in two
                             folders with one TEMP folder (and with TEMP
                             unset): each TIN is the one its own points give
  full_device                every output a link to /dev/full: the message
                             names the file, the link stays
  read_only_folder           outputs whose folder cannot be written: the
                             message, and the earlier files unchanged
  full_temp                  the TEMP folder on a file system that is full:
                             the triangulation needs none of it
  full_project_folder        the project's folder on a file system too small
                             for the raw triangles: the message names the
                             project's .tin and why, the earlier one stays

Nothing is timed: processes are started together and awaited.

  plugin_outputs.py --list
  plugin_outputs.py --cadhost PATH --plugins DIRS --inputs DIR --case NAME [--keep]
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

SKIP = 77  # CTest's skip code for this test (SKIP_RETURN_CODE)

def same(got, want, what):
    assert got == want, f"{what}:\n  got  {got!r}\n  want {want!r}"


def has_line(transcript, line, what):
    assert line in transcript.splitlines(), \
        f"{what}: no line {line!r} in the transcript:\n{transcript}"


TRIANGULATE = ['(xload "srf")', '(srfopen "site.dat")', "triangulate", "accept"]


class Runner:
    def __init__(self, args, work):
        self.cadhost = os.path.abspath(args.cadhost)
        self.plugins = args.plugins
        self.inputs = os.path.abspath(args.inputs)
        self.work = work
        self.cleanup = []  # further folders to remove at the end

    def env(self, temp):
        env = dict(os.environ)
        env["CADHOST_PLUGIN_PATH"] = self.plugins
        env["CADHOST_CDATE"] = "20261216.10305500"
        env.pop("CADHOST_REGISTRY", None)
        for name in ("TEMP", "TMPDIR"):
            env.pop(name, None)
        if temp is not None:
            env["TEMP"] = temp
        return env

    def folder(self, name):
        path = os.path.join(self.work, name)
        os.makedirs(path, exist_ok=True)
        return path

    def start(self, folder, lines, temp, args=(), prefix=()):
        with open(os.path.join(folder, "script.scr"), "w") as f:
            f.write("\n".join(lines) + "\n")
        return subprocess.Popen(list(prefix) + [self.cadhost, *args, "script.scr"], cwd=folder,
                                env=self.env(temp), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def finish(self, p):
        out, err = p.communicate(timeout=600)
        return out.decode("utf-8", "replace"), err.decode("utf-8", "replace"), p.returncode

    def run(self, folder, lines, temp, args=(), prefix=()):
        out, err, rc = self.finish(self.start(folder, lines, temp, args, prefix))
        assert not err, f"standard error of cadhost in {folder}: {err}"
        return out

    def copy_input(self, name, folder):
        shutil.copy(os.path.join(self.inputs, name), folder)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def survey(seed, count, x0, y0):
    """A point file of count shots scattered over a 1000 by 1000 site."""
    rnd = random.Random(seed)
    lines = []
    for _ in range(count):
        x, y = x0 + rnd.uniform(0, 1000), y0 + rnd.uniform(0, 1000)
        lines.append(f"{x:.3f} {y:.3f} {100 + 0.01 * (x - x0) + rnd.uniform(0, 2):.3f}")
    return "\n".join(lines) + "\n"


def triangulation(transcript):
    """The transcript from the triangulate command on."""
    return transcript[transcript.index("Command: triangulate"):]


def leftovers(folder):
    """Work files of the pipeline left in a folder."""
    return [f for f in os.listdir(folder)
            if f.endswith((".ttin", ".ftin")) or f.startswith(("sortwk", "srfsort-", "."))]


def concurrent_triangulations(r):
    sites = {"a": survey(1, 2000, 0, 0), "b": survey(2, 2000, 5000, 0)}
    # Each TIN as its points give it alone.
    alone = {}
    for name, points in sites.items():
        folder = r.folder("alone-" + name)
        write(os.path.join(folder, "site.dat"), points)
        out = r.run(folder, TRIANGULATE, r.folder("alone-temp-" + name))
        assert "[alert]" not in triangulation(out), f"alone {name}: {out}"
        alone[name] = read(os.path.join(folder, "site.tin"))
        assert len(alone[name]) > 1000, f"alone {name}: a TIN"
    shared = r.folder("shared-temp")
    for run in range(20):
        temp = None if run == 19 else shared  # the last pair with TEMP unset: /tmp
        started = {}
        for name, points in sites.items():
            folder = r.folder(f"pair{run}-{name}")
            write(os.path.join(folder, "site.dat"), points)
            started[name] = (folder, r.start(folder, TRIANGULATE, temp))
        for name, (folder, p) in started.items():
            out, err, rc = r.finish(p)
            what = f"pair {run}, site {name}"
            assert not err and rc == 0, f"{what}: exit {rc}, {err}"
            assert "[alert]" not in triangulation(out), f"{what}: {out}"
            same(read(os.path.join(folder, "site.tin")), alone[name], f"{what}: the TIN")
            same(leftovers(folder), [], f"{what}: work files left")
        same(os.listdir(shared), [], f"pair {run}: work files left in TEMP")


def full_link(folder, name):
    path = os.path.join(folder, name)
    os.symlink("/dev/full", path)
    return path


def full_device(r):
    full = "No space left on device"
    temp = r.folder("temp")

    srf = r.folder("srf")
    r.copy_input("site.dat", srf)
    tin = full_link(srf, "site.tin")
    out = r.run(srf, TRIANGULATE, temp)
    has_line(out, f"[alert] Could not write triangle file site.tin: {full}.  "
                     "Command terminates.", "triangulate")
    assert os.path.islink(tin), "the TIN's link stays"
    same(leftovers(srf), [], "triangulate: work files left")

    profile = r.folder("profile")
    r.copy_input("drawing.dxf", profile)
    r.copy_input("zttin.asc", profile)
    full_link(profile, "profile.pfl")
    out = r.run(profile, ['(xload "srf")', "(ztexsec)", "last", "", "profile.pfl"], temp,
                args=["--drawing", "drawing.dxf"])
    has_line(out, f"Can't write profile file profile.pfl: {full}. Command Terminates.",
                "ztexsec")

    sections = r.folder("sections")
    for name in ("grid.tin", "proj.exd"):
        r.copy_input(name, sections)
    full_link(sections, "proj.exs")
    out = r.run(sections, ['(xload "ztxcut")', '(setq ztprojpath "proj")', "ztxcut", "grid.tin"],
                temp)
    has_line(out, f"[error] Can't write existing sections proj.exs: {full}. "
                     "Command Terminates.", "ztxcut")

    # One run of three exports that all fail: --keep-going takes it past each.
    points = r.folder("points")
    r.copy_input("points.dxf", points)
    for name in ("comma.asc", "nodelist.txt", "dump.dat"):
        full_link(points, name)
    out = r.run(points, ['(arxload "ZTQXptx")', "(exprtpnezd)", "all", "comma.asc", "1",
                         "(listnode)", "all", '(arxload "ZTQXptdump")', "ptdump", "all",
                         "dump.dat"], temp, args=["--keep-going", "--drawing", "points.dxf"])
    has_line(out, f"[error] Could not write file comma.asc: {full}.", "exprtpnezd")
    has_line(out, f"[error] Could not write file {points}/nodelist.txt: {full}.", "listnode")
    has_line(out, f"[error] Could not write file dump.dat: {full}.", "ptdump")
    for folder in (srf, profile, sections, points):
        same(sorted(f for f in os.listdir(folder) if f.startswith(".")), [],
                  f"temporaries left in {folder}")


def unprivileged():
    """A command prefix that runs a program without the power to ignore
    permissions, or None when there is no way to."""
    if os.geteuid() != 0:
        return []
    if shutil.which("setpriv"):
        return ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
    return None


def read_only_folder(r):
    prefix = unprivileged()
    if prefix is None:
        return SKIP
    if prefix:
        # The unprivileged user must reach the folders: a folder of the test's
        # own in /tmp, not below a TEMP only root may enter.
        r.work = tempfile.mkdtemp(prefix="plugin-outputs-", dir="/tmp")
        r.cleanup.append(r.work)
    os.chmod(r.work, 0o755)
    temp = r.folder("temp")
    os.chmod(temp, 0o777)
    earlier = b"earlier output\n"

    srf = r.folder("srf")
    r.copy_input("site.dat", srf)
    # The project was opened before, so its settings file exists.
    r.run(srf, ['(xload "srf")', '(srfopen "site.dat")'], temp)
    write(os.path.join(srf, "site.tin"), earlier)
    points = r.folder("points")
    r.copy_input("points.dxf", points)
    for name in ("comma.asc", "dump.dat"):
        write(os.path.join(points, name), earlier)
    for folder in (srf, points):
        for name in os.listdir(folder):
            os.chmod(os.path.join(folder, name), 0o666)
        os.chmod(folder, 0o555)
    try:
        out = r.run(srf, TRIANGULATE, temp, prefix=prefix)
        has_line(out, "[alert] Error opening triangle file.", "triangulate")
        has_line(out, f"Cannot create a file in the folder {os.path.realpath(srf)}: "
                      "Permission denied.", "triangulate: the folder and why")
        same(read(os.path.join(srf, "site.tin")), earlier, "the earlier TIN")
        same(os.listdir(temp), [], "work files left in TEMP")

        out = r.run(points, ['(arxload "ZTQXptx")', "(exprtpnezd)", "all", "comma.asc", "1",
                             '(arxload "ZTQXptdump")', "ptdump", "all", "dump.dat"], temp,
                    args=["--keep-going", "--drawing", "points.dxf"], prefix=prefix)
        has_line(out, "[error] Cannot create file comma.asc.", "exprtpnezd")
        has_line(out, "[error] Cannot create file dump.dat.", "ptdump")
        for name in ("comma.asc", "dump.dat"):
            same(read(os.path.join(points, name)), earlier, f"the earlier {name}")
    finally:
        for folder in (srf, points):
            os.chmod(folder, 0o755)


def small_file_systems(r):
    """True when a file system of its own can be mounted in a mount namespace
    of its own, so that nothing outside the test sees it."""
    if not shutil.which("unshare"):
        return False
    probe = subprocess.run(["unshare", "-rm", "sh", "-c",
                            f'mount -t tmpfs -o size=16k none "{r.folder("probe")}"'],
                           capture_output=True)
    return probe.returncode == 0


def survey_project(r, name, seed):
    """A folder with a survey of 2,000 points as site.dat and an earlier TIN;
    the folder and that TIN's bytes."""
    folder = r.folder(name)
    write(os.path.join(folder, "site.dat"), survey(seed, 2000, 0, 0))
    earlier = b"earlier output\n"
    write(os.path.join(folder, "site.tin"), earlier)
    return folder, earlier


def full_temp(r):
    if not small_file_systems(r):
        return SKIP
    temp = r.folder("temp")
    srf, earlier = survey_project(r, "srf", 3)
    # The reference: the same points with room in TEMP.
    r.run(srf, TRIANGULATE, temp)
    reference = read(os.path.join(srf, "site.tin"))
    assert reference and reference != earlier, "the reference TIN is made"
    write(os.path.join(srf, "site.tin"), earlier)
    prefix = ["unshare", "-rm", "sh", "-c",
              'mount -t tmpfs -o size=16k none "$TEMP" && exec "$0" "$@"']
    out = r.run(srf, TRIANGULATE, temp, prefix=prefix)
    run = triangulation(out)
    # The points are sorted in memory: the triangulation needs no room in
    # TEMP and makes the same TIN.
    same([l for l in run.splitlines() if l.startswith("[alert]")], [], f"no failure: {out}")
    same(read(os.path.join(srf, "site.tin")), reference, "the TIN")
    same(leftovers(srf), [], "work files left")


def full_project_folder(r):
    if not small_file_systems(r):
        return SKIP
    temp = r.folder("temp")
    # The project, opened once so that its settings file exists, and an
    # earlier TIN: copied onto a file system of 128 KiB mounted over the
    # project's folder, where the 2,000 points' raw triangles (some 350 KB)
    # cannot be written. What the folder holds afterwards is copied out.
    stage, earlier = survey_project(r, "stage", 4)
    r.run(stage, ['(xload "srf")', '(srfopen "site.dat")'], temp)
    srf, after = r.folder("srf"), r.folder("after")
    prefix = ["unshare", "-rm", "sh", "-c",
              'cp script.scr ../stage/ && mount -t tmpfs -o size=128k none "$PWD" && '
              'cd "$PWD" && cp ../stage/* . && "$0" "$@"; rc=$?; '
              'cp site.tin ../after/; ls -A > ../after/listing; exit $rc']
    out, err, rc = r.finish(r.start(srf, TRIANGULATE, temp, prefix=prefix))
    assert not err, f"standard error: {err}"
    same(rc, 1, f"exit code (the failed triangulate stops the script): {out}")
    # The raw triangles' work file is what fails; the message names the file
    # the user knows.
    has_line(out, "[alert] Could not write triangle file site.tin: No space left on device.  "
                  "Command terminates.", "triangulate")
    same(read(os.path.join(after, "site.tin")), earlier, "the earlier TIN")
    same(sorted(read(os.path.join(after, "listing")).decode().split()),
         ["script.scr", "site.dat", "site.set", "site.tin"], "files left in the project's folder")


CASES = {c.__name__: c for c in (concurrent_triangulations, full_device, read_only_folder,
                                  full_temp, full_project_folder)}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--cadhost")
    ap.add_argument("--plugins")
    ap.add_argument("--inputs")
    ap.add_argument("--case")
    ap.add_argument("--keep", action="store_true")
    a = ap.parse_args()
    if a.list:
        print(";".join(CASES))
        return 0
    work = tempfile.mkdtemp(prefix="plugin-outputs-")
    runner = Runner(a, work)
    try:
        result = CASES[a.case](runner)
    except AssertionError as f:
        print(f"FAIL {a.case}: {f}")
        return 1
    finally:
        for folder in [work] + runner.cleanup:
            if a.keep:
                print("work folder:", folder)
            else:
                shutil.rmtree(folder, ignore_errors=True)
    if result == SKIP:
        print(f"SKIP {a.case}: not possible here")
        return SKIP
    print(f"ok {a.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
