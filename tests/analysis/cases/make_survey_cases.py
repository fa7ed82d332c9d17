#!/usr/bin/env python3
"""Derives from each case at the origin its twin at survey coordinates.

<case>_survey/ gets the case's files moved by (500000, 4500000): the plan
coordinates of the triangle files (.tin), of the section lines (.exd), of
the points answered in script.scr and echoed in expected.out, and of the
leaders in leaders.txt. Elevations, offsets, stations and volumes do not
move, so expected/ is copied as it is. The twin's goldens are the origin's,
moved: the case passes only when the results at survey coordinates agree
with those at the origin. Rerun after updating an origin case.

Inputs are shared as tests/e2e/caseinputs.py says: a twin's input that the move
leaves as it is (an empty file, a folder's README) is one fixture with the
origin's, and a moved fixture of the origin is the fixture <name>_survey.
"""
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
from caseinputs import FIXTURES, CaseInputs  # noqa: E402
DX, DY = 500000.0, 4500000.0
NUMBER = r"-?\d+(?:\.\d+)?"
POINT = re.compile(r"^(%s),(%s)(?:,(%s))?$" % (NUMBER, NUMBER, NUMBER))


def num(v):
    """The shortest text that reads back as v, as the host writes points."""
    for prec in (15, 16, 17):
        t = "%.*g" % (prec, v)
        if float(t) == v:
            return t
    return t


def movepoint(text):
    m = POINT.match(text)
    if not m:
        return None
    x, y, z = m.group(1), m.group(2), m.group(3)
    moved = num(float(x) + DX) + "," + num(float(y) + DY)
    return moved + ("," + z if z is not None else "")


def isnumber(t):
    try:
        float(t)
        return True
    except ValueError:
        return False


def movetin(text):
    """x and y of each vertex: positions 0, 1, 3, 4, 6, 7 of each line."""
    out = []
    for line in text.split("\n"):
        tokens = line.split(" ")
        for i, t in enumerate(tokens):
            if i % 3 != 2 and isnumber(t):
                tokens[i] = "%f" % (float(t) + (DX if i % 3 == 0 else DY))
        out.append(" ".join(tokens))
    return "\n".join(out)


def moveexd(text):
    """left x, left y, right x, right y: fields 2 to 5 of each line."""
    out = []
    for line in text.split("\n"):
        fields = line.split(",")
        for i in range(2, min(6, len(fields))):
            t = fields[i].strip()
            if isnumber(t):
                fields[i] = fields[i].replace(t, num(float(t) + (DX if i % 2 == 0 else DY)))
        out.append(",".join(fields))
    return "\n".join(out)


def movescript(text):
    lines = []
    for line in text.split("\n"):
        moved = movepoint(line.strip())
        lines.append(moved if moved is not None else line)
    return "\n".join(lines)


def movetranscript(text):
    """Point answers echoed after a prompt's ": "."""
    lines = []
    for line in text.split("\n"):
        head, sep, tail = line.rpartition(": ")
        moved = movepoint(tail) if sep else None
        lines.append(head + sep + moved if moved is not None else line)
    return "\n".join(lines)


def moveleaders(text):
    lines = []
    for line in text.split("\n"):
        if not line:
            lines.append(line)
            continue
        points, tab, label = line.partition("\t")
        lines.append(" ".join(movepoint(p) for p in points.split()) + tab + label)
    return "\n".join(lines)


def rewrite(src, dst, move):
    with open(src, encoding="utf-8", newline="") as f:
        text = f.read()
    with open(dst, "w", encoding="utf-8", newline="") as f:
        f.write(move(text))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def inputs_of(case):
    """(name in the work folder, bytes, fixture or None) of each input of a case."""
    found = []
    listing = os.path.join(case, "fixtures")
    if os.path.exists(listing):
        for line in read(listing).decode("utf-8").splitlines():
            fields = line.split()
            if fields:
                name = fields[1] if len(fields) > 1 else os.path.basename(fields[0])
                found.append((name, read(os.path.join(FIXTURES, fields[0])), fields[0]))
    folder = os.path.join(case, "input")
    for root, _, files in os.walk(folder):
        for f in files:
            path = os.path.join(root, f)
            found.append((os.path.relpath(path, folder), read(path), None))
    return found


def moveinput(name, data):
    move = movetin if name.endswith(".tin") else moveexd if name.endswith(".exd") else None
    if move is None:
        return data
    return move(data.decode("utf-8")).encode("utf-8")


def twin(case, inputs):
    src = os.path.join(HERE, case)
    dst = os.path.join(HERE, case + "_survey")
    shutil.rmtree(dst, ignore_errors=True)
    for name, data, fixture in inputs_of(src):
        moved = moveinput(name, data)
        if moved == data:
            fixture = fixture or "analysis/" + name.replace(os.sep, "_")
            inputs.add(src, name, data, fixture)
            inputs.add(dst, name, data, fixture)
        else:
            inputs.add(src, name, data, fixture)
            stem, ext = os.path.splitext(fixture) if fixture else (None, None)
            inputs.add(dst, name, moved, stem + "_survey" + ext if fixture else None)
    for root, _, files in os.walk(src):
        rel = os.path.relpath(root, src)
        top = rel.split(os.sep)[0]
        if top == "input":
            continue
        os.makedirs(os.path.join(dst, rel), exist_ok=True)
        for name in files:
            s = os.path.join(root, name)
            d = os.path.join(dst, rel, name)
            if rel == "." and name == "fixtures":
                continue
            elif rel == "." and name == "script.scr":
                rewrite(s, d, movescript)
            elif rel == "." and name == "expected.out":
                rewrite(s, d, movetranscript)
            elif rel == "." and name == "leaders.txt":
                rewrite(s, d, moveleaders)
            else:
                shutil.copy(s, d)


def main():
    inputs = CaseInputs("analysis")
    for case in sorted(os.listdir(HERE)):
        path = os.path.join(HERE, case)
        if case.endswith("_survey") or not os.path.exists(os.path.join(path, "script.scr")):
            continue
        twin(case, inputs)
    inputs.write()


if __name__ == "__main__":
    main()
