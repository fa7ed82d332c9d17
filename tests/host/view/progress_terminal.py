#!/usr/bin/env python3
"""Runs a command that drives the progress meter with cadhost's output on a
pseudo-terminal and reads the bytes back as a screen would show them: the bar
is drawn and redrawn in place, and when the command has ended the screen
holds exactly the command-line output, with no bar left and no message
overwritten by it.

    progress_terminal.py --cadhost CADHOST --plugins FOLDER
"""
import argparse
import os
import pty
import shutil
import subprocess
import sys
import tempfile


def screen(data):
    """The lines a terminal shows for `data`: carriage return, line feed,
    erase to the end of the line (ESC [ K) and printable text."""
    lines, row, col, i = [""], 0, 0, 0
    while i < len(data):
        c = data[i]
        if data.startswith("\x1b[K", i):
            lines[row] = lines[row][:col]
            i += 3
            continue
        if c == "\r":
            col = 0
        elif c == "\n":
            row += 1
            if row == len(lines):
                lines.append("")
        else:
            line = lines[row].ljust(col)
            lines[row] = line[:col] + c + line[col + 1:]
            col += 1
        i += 1
    return lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cadhost", required=True)
    ap.add_argument("--plugins", required=True)
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="cadhost-progress-")
    try:
        return run(os.path.abspath(a.cadhost), os.path.abspath(a.plugins), work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run(cadhost, plugins, work):
    script = os.path.join(work, "progress.scr")
    with open(script, "w") as f:
        f.write('(xload "progresstest")\nprogress\n')
    env = dict(os.environ, CADHOST_PLUGIN_PATH=plugins, TEMP=work)
    master, slave = pty.openpty()
    p = subprocess.Popen([cadhost, script], cwd=work, env=env, stdin=subprocess.DEVNULL,
                         stdout=slave, stderr=subprocess.PIPE)
    os.close(slave)
    raw = b""
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:  # the other side closed
            break
        if not chunk:
            break
        raw += chunk
    p.wait(timeout=60)
    os.close(master)
    data = raw.decode("utf-8", "replace")
    shown = [l.rstrip() for l in screen(data)]
    while shown and not shown[-1]:
        shown.pop()
    want = ["Command: (xload \"progresstest\")", "\"progresstest\"", "",
            "Command: progress", "Triangulating", "", "A message in the middle",
            "[alert] An alert in the middle", "Done", "", "Command:"]
    ok = True
    if "[##################################################] 100%" not in data:
        print("the bar was never drawn full")
        ok = False
    if data.count("%") < 100:
        print("the bar was not drawn at every percent: %d times" % data.count("%"))
        ok = False
    if shown != want:
        print("the screen shows:\n" + "\n".join(shown) + "\nwanted:\n" + "\n".join(want))
        ok = False
    if p.returncode != 0:
        print("cadhost exit code %d: %s" % (p.returncode, p.stderr.read().decode()))
        ok = False
    print("ok" if ok else "failed")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
