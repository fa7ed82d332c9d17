#!/usr/bin/env python3
"""Prints each test that CTest skipped with the reason the test gave: the
message of a GoogleTest skip, else the last line of its output (a skipped
script says why before it exits with 77). Reads the JUnit file that
`ctest --output-junit FILE` wrote; prints nothing when no test was skipped.

    skip_reasons.py JUNIT.xml
"""
import sys
import xml.etree.ElementTree as ET


def reasons(path):
    """(name, reason) of every skipped test in the JUnit file."""
    out = []
    for case in ET.parse(path).getroot().iter("testcase"):
        skipped = case.find("skipped")
        if skipped is None:
            continue
        out.append((case.get("name"), reason(case.findtext("system-out") or "",
                                             skipped.get("message"))))
    return out


def reason(output, message):
    """Why a test skipped, from its output: GoogleTest writes "FILE:LINE:
    Skipped" and the message under it; a script, its last line."""
    lines = [l.strip() for l in output.splitlines() if l.strip()]
    for i, line in enumerate(lines):
        if line.endswith(": Skipped"):
            following = lines[i + 1] if i + 1 < len(lines) else ""
            return line if not following or following.startswith("[") else following
    return lines[-1] if lines else message or "no reason given"


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    try:
        found = reasons(sys.argv[1])
    except (OSError, ET.ParseError) as e:
        print("the tests' results could not be read: %s" % e)
        return 0
    if found:
        print("Skipped, and why:")
        for name, why in found:
            print("  %s: %s" % (name, why))
    return 0


if __name__ == "__main__":
    sys.exit(main())
