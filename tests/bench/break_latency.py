#!/usr/bin/env python3
"""How soon a break (Ctrl-C, SIGINT) ends the long terrain commands, and
whether a broken triangulate leaves the earlier triangle file as it was:

    tests/bench/break_latency.py [BUILD] [N]     (default: build 1000000)
    tests/bench/break_latency.py build 200000    (a quicker try)

In a private work folder it makes a survey-like point file of N shots
(makepoints.py survey), a fault file of a few hundred 3-D fault lines
through shots, a boundary file (an outer square a little inside the
extents and a void square in the middle) and a second survey of the same
ground for volumes; triangulates both once and keeps a copy of site.tin.

Then for each command -- triangulate plain, with the faults, with the
boundary, with both, rmesh and volumes -- one unbroken run gives the time
at which each piece of the transcript appears and each work file is made
or goes (the phases: "Creating Triangulation...", "Done", "Applying Fault
Lines...", the raw and faulted triangle files, the temporary .tin that the
triangles are written or copied to and that is renamed over site.tin), and
one run per moment gets a SIGINT, sent to cadhost's process group as a
terminal's Ctrl-C is: at 10, 30, 50, 70 and 90% of the command's span and
inside every phase that none of those falls in, each moment counted from
the step that begins its phase. Each broken triangulate must leave site.tin
byte for byte as it was. It prints a table: the moment (seconds after the
command line, and the phase by the last transcript line and work file
seen), the latency from the signal to the "*Cancel*" line (or, when none
comes, to the process end), and for triangulate whether site.tin was kept.
Exits 1 when a break was not taken within 1 s or a broken triangulate
changed site.tin; a break that comes after the new site.tin has taken the
earlier one's place (while the command removes its work files) finds the
command through, and is listed as such. About 5 minutes at a million
points.
A benchmark, not a test: the figures depend on the machine and its load.
"""
import filecmp
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
FRACTIONS = (0.1, 0.3, 0.5, 0.7, 0.9)
SHORTEST_PHASE = 0.03  # seconds; shorter phases are not aimed at

OPEN = ('(xload "srf")\n(srfopen "site.dat")\n'
        '(srfset "dfaults" "site.flt")\n(srfset "dbndry" "site.bnd")\n')
# Name, command, dialog answers. The settings file stays in the folder from
# run to run, so every switch is set each time.
COMMANDS = [
    ("triangulate", "triangulate", "ufaults=0\nubound=0\n"),
    ("tri faults", "triangulate", "ufaults=1\nubound=0\n"),
    ("tri boundary", "triangulate", "ufaults=0\nubound=1\nbound_file=site.bnd\n"),
    ("tri faults+bnd", "triangulate", "ufaults=1\nubound=1\nbound_file=site.bnd\n"),
    ("rmesh", "rmesh", "dxi=2\ndsk=0\n"),
    ("volumes", "volumes", "exist_tin=site.dat\nproposed_tin=other.dat\nvol_intrvl=1\n"),
]


def file_label(name):
    """A work file's name without the random part of a temporary one."""
    if name.startswith(".") and name.count(".") >= 3:
        return name.rsplit(".", 1)[0] + ".*"      # .site.tin.XXXXXX
    if "-" in name:
        return name.split("-")[0] + "-*" + os.path.splitext(name)[1]  # site-XXXXXX.ttin
    return name


class Run:
    """cadhost on one script in the work folder. Its transcript is read
    through a pipe as it comes and the folder is looked at every few ms:
    events holds (seconds from the start, what, the transcript line so far)
    where what is a piece of transcript text, or "made NAME" / "gone NAME"
    for a work file (the triangle files being written, the temporary .tin).

    With brk = (what, n, delay), SIGINT goes delay seconds after the n-th
    event what past the command line (`Command: <command>`): a moment tied
    to the command's own steps, so that it falls in the same phase however
    loaded the machine is. A transcript event counts by its character
    position instead (what = "chars"), pieces read together being one."""

    def __init__(self, cadhost, work, script, command, brk=None, limit=600):
        with open(os.path.join(work, "bench.scr"), "w") as f:
            f.write(script)
        self.events, self.signal_sent, self.cancel = [], None, None
        self.start = self.end = self.first = None  # of the command, from its transcript
        files = set(os.listdir(work))
        t0 = time.monotonic()
        proc = subprocess.Popen([cadhost, "bench.scr"], cwd=work, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                start_new_session=True)
        fd, line, chars, due, seen = proc.stdout.fileno(), "", 0, None, {}
        self.lastline = ""

        def event(now, what):
            self.events.append((now, what, self.lastline))
            if brk and due is None and self.start is not None and what == brk[0]:
                seen[what] = seen.get(what, 0) + 1
                if seen[what] == brk[1]:
                    return now + brk[2]
            return due

        while True:
            ready, _, _ = select.select([fd], [], [], 0.005)
            now = time.monotonic() - t0
            if self.start is not None:
                listed = set(os.listdir(work))
                for name in sorted(listed - files):
                    due = event(now, "made " + file_label(name))
                for name in sorted(files - listed):
                    due = event(now, "gone " + file_label(name))
                files = listed
            if due is not None and self.signal_sent is None and now >= due:
                os.killpg(proc.pid, signal.SIGINT)  # as Ctrl-C on a terminal
                self.signal_sent = time.monotonic() - t0
            if now >= limit:
                os.killpg(proc.pid, signal.SIGKILL)
                break
            if not ready:
                continue
            data = os.read(fd, 65536)
            if not data:
                break
            for part in data.decode(errors="replace").splitlines(keepends=True):
                text = part.rstrip("\n")
                line += text
                chars += len(part)
                if text:
                    if self.start is None and line == "Command: " + command:
                        self.start, self.first, chars = now, len(self.events), 0
                    elif self.start is not None and self.end is None and line.startswith("Command:"):
                        self.end = now
                    if "*Cancel*" in text and self.cancel is None:
                        self.cancel = now
                    self.events.append((now, text, line, chars))
                    self.lastline = line
                if part.endswith("\n"):
                    line = ""
            if brk and brk[0] == "chars" and due is None and self.start is not None and chars >= brk[1]:
                due = now + brk[2]
        self.rc = proc.wait()
        self.total = time.monotonic() - t0
        if self.end is None:
            self.end = self.total
        proc.stdout.close()

    def later(self):
        """The events from the command line on, as (seconds after it, what)."""
        return [(e[0] - self.start, e[1]) for e in self.events[self.first:]]

    def moment(self, m):
        """The break (what, n, delay) for m seconds after the command line."""
        past = [e for e in self.events[self.first:] if e[0] - self.start <= m]
        t, what = past[-1][:2]
        if len(past[-1]) == 4:  # transcript
            return "chars", past[-1][3], m - (t - self.start)
        return what, sum(1 for e in past if e[1] == what), m - (t - self.start)

    def phase_at(self, t):
        """The transcript line reached at t seconds, and the work file
        made or gone after it."""
        past = [e for e in self.events if e[0] <= t]
        if not past:
            return ""
        return past[-1][2] if len(past[-1]) == 4 else past[-1][2] + " > " + past[-1][1]

    def transcript(self):
        return "\n".join("%8.3f  %s" % e[:2] for e in self.events)


def make_inputs(work, n):
    """site.dat, site.flt, site.bnd and other.dat in work."""
    site = os.path.join(work, "site.dat")
    subprocess.run([sys.executable, os.path.join(HERE, "makepoints.py"), "survey", str(n), site],
                   check=True)
    with open(site) as f:
        pts = [tuple(map(float, s.split())) for s in f]
    x0, y0 = min(p[0] for p in pts), min(p[1] for p in pts)
    side = min(max(p[0] for p in pts) - x0, max(p[1] for p in pts) - y0)
    rng = random.Random(5)

    # Shots in 4 m cells, to take the one nearest a spot as a fault's vertex.
    cell, cells = 4.0, {}
    for p in pts:
        cells.setdefault((int((p[0] - x0) // cell), int((p[1] - y0) // cell)), []).append(p)

    def shot_near(x, y):
        cx, cy = int((x - x0) // cell), int((y - y0) // cell)
        for r in range(1, 20):
            near = [p for i in range(-r, r + 1) for j in range(-r, r + 1)
                    for p in cells.get((cx + i, cy + j), ())]
            if near:
                return min(near, key=lambda p: (p[0] - x) ** 2 + (p[1] - y) ** 2)
        raise RuntimeError("no shot near %.1f %.1f" % (x, y))

    # 20 x 15 blocks, one fault line per block, 5 segments running east
    # through shots; x grows along each, so none crosses itself or another.
    inner, faults = side * 0.9, []
    bw, bh = inner / 20, inner / 15
    for bi in range(20):
        for bj in range(15):
            left, yc = x0 + side * 0.05 + bi * bw, y0 + side * 0.05 + (bj + 0.5) * bh
            chain = [shot_near(left + bw * (0.1 + 0.16 * k), yc + rng.uniform(-0.2, 0.2) * bh)
                     for k in range(6)]
            faults += [a + b for a, b in zip(chain, chain[1:])]
    with open(os.path.join(work, "site.flt"), "w") as f:
        f.writelines("%.3f %.3f %.3f %.3f %.3f %.3f\n" % s for s in faults)

    # The outer square 2% inside the extents, a void square in the middle.
    def square(cx, cy, half):
        c = [(cx - half, cy - half), (cx + half, cy - half), (cx + half, cy + half), (cx - half, cy + half)]
        return ["%.3f %.3f 0 %.3f %.3f 0\n" % (c[i] + c[(i + 1) % 4]) for i in range(4)]
    mid = (x0 + side / 2, y0 + side / 2)
    with open(os.path.join(work, "site.bnd"), "w") as f:
        f.writelines(square(*mid, side * 0.48) + square(*mid, side * 0.1))

    # A second survey of the same ground, other shots, the ground changed.
    with open(os.path.join(work, "other.dat"), "w") as f:
        f.writelines("%.3f %.3f %.3f\n" % (x + rng.random() - 0.5, y + rng.random() - 0.5,
                                            z + 1 + (x - x0) / 500) for x, y, z in pts)
    return len(faults)


def main():
    args = sys.argv[1:]
    if len(args) > 2 or any(a.startswith("-") for a in args):
        sys.exit(__doc__)
    build = os.path.abspath(args[0] if args else os.path.join(HERE, "..", "..", "build"))
    n = int(args[1]) if len(args) > 1 else 1000000
    cadhost = os.path.join(build, "host", "cadhost")
    work = tempfile.mkdtemp(prefix="break_latency.")
    os.environ.update(CADHOST_PLUGIN_PATH=os.path.join(build, "plugins"), TEMP=work, TMPDIR=work)
    tin, kept = os.path.join(work, "site.tin"), os.path.join(work, "earlier.tin")

    for path in (cadhost, os.path.join(build, "plugins", "srf.so")):
        if not os.path.exists(path):
            sys.exit("no %s (build first)" % path)

    def run(script, command, **kw):
        r = Run(cadhost, work, script, command, **kw)
        if r.start is None:
            sys.exit("%s never started:\n%s" % (command, r.transcript()))
        return r

    try:
        print("== %d points, %d fault segments, in %s" % (n, make_inputs(work, n), work), flush=True)
        for dat in ("other.dat", "site.dat"):
            r = run(OPEN.replace("site.dat", dat) + "triangulate\nufaults=0\nubound=0\naccept\n",
                    "triangulate")
            print("triangulated %s in %.1f s" % (dat, r.total), flush=True)
        shutil.copyfile(tin, kept)

        rows, failed = [], False
        for name, command, answers in COMMANDS:
            script = OPEN + command + "\n" + answers + "accept\n"
            shutil.copyfile(kept, tin)
            whole = run(script, command)
            span = whole.end - whole.start
            print("\n== %s: %.2f s in all, the command %.2f s (%.2f .. %.2f); rc %d"
                  % (name, whole.total, span, whole.start, whole.end, whole.rc))
            later = whole.later()
            print("\n".join("  +%7.3f  %s" % e for e in later))
            bad = [e[1] for e in later if "error" in e[1].lower() or "*Cancel*" in e[1]]
            if whole.rc != 0 or bad:
                print("  the unbroken run failed: rc %d %s" % (whole.rc, bad))
                failed = True
                continue
            # The moments: the fractions of the span, and the middle of each
            # phase (from one transcript piece to the next) none of them is in.
            moments = [f * span for f in FRACTIONS]
            starts = sorted(set(e[0] for e in later if e[0] < span)) + [span]
            for a, b in zip(starts, starts[1:]):
                if b - a >= SHORTEST_PHASE and not any(a <= m < b for m in moments):
                    moments.append((a + b) / 2)
            for m in sorted(moments):
                if command == "triangulate":
                    shutil.copyfile(kept, tin)
                r = run(script, command, brk=whole.moment(m), limit=whole.total * 3 + 60)
                at, phase, ms, tinstate = m, "-", "-", "-"
                if r.signal_sent is not None:
                    at, phase = r.signal_sent - r.start, r.phase_at(r.signal_sent)
                if r.cancel is not None:
                    ms, result = "%.1f" % (1000 * (r.cancel - r.signal_sent)), "taken"
                    failed |= r.cancel - r.signal_sent > 1.0
                elif r.signal_sent is None or r.end <= r.signal_sent:
                    result = "after the end"  # the command was through before the moment
                else:
                    ms = "%.1f" % (1000 * (r.total - r.signal_sent))  # to the process end
                    result = "NOT TAKEN, " + ("completed" if r.rc == 0 else "rc %d" % r.rc)
                    if any(e[1] == "gone .site.tin.*" and e[0] <= r.signal_sent for e in r.events):
                        # The new .tin had taken the earlier one's place: the
                        # command was through but for removing its work files.
                        result = "after the .tin was in place"
                    else:
                        failed = True
                if command == "triangulate":
                    same = filecmp.cmp(tin, kept, shallow=False)
                    if r.cancel is None:  # not broken: the command wrote its own
                        tinstate = "tin same" if same else "new tin"
                    else:
                        tinstate = "tin kept" if same else "TIN CHANGED"
                        failed |= not same
                rows.append((name, at, phase[-52:], ms, result, tinstate))
                print("  break at +%.2f s: %s %s ms %s" % (at, result, ms, tinstate), flush=True)
            shutil.copyfile(kept, tin)

        order = [c[0] for c in COMMANDS]  # each command's breaks by their moment
        rows = [r[:1] + ("%.2f" % r[1],) + r[2:] for r in sorted(rows, key=lambda r: (order.index(r[0]), r[1]))]
        head = ("command", "at s", "phase (last transcript line > work file)", "ms", "break",
                "site.tin")
        widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(len(head))]
        print()
        for r in [head] + rows:
            print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())
        return 1 if failed else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
