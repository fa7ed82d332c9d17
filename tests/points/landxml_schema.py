#!/usr/bin/env python3
"""The LandXML cases validate against the schema file that LANDXML_SCHEMA
names, wherever it lies (an absolute path, or a relative one from the
repository's top folder), and fail, naming it, when it names no file.

Runs the case points/cases/landxml through the end-to-end runner with a copy
of the schema in a folder of its own. Skips (exit 77, saying why) when no
schema is found to copy: neither LANDXML_SCHEMA nor the shared folder beside
the repository holds one.

    landxml_schema.py --runner run_case.py --cadhost CADHOST --plugins DIRS
                      --fixtures DIR --case tests/points/cases/landxml
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "cases"))
import checks  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    for name in ("runner", "cadhost", "plugins", "fixtures", "case"):
        ap.add_argument("--" + name, required=True)
    a = ap.parse_args()
    named = os.environ.get("LANDXML_SCHEMA", "")
    source = os.path.normpath(os.path.join(checks.REPO, named)) if named else checks.DEFAULT_SCHEMA
    if not os.path.isfile(source):
        print("no LandXML schema to copy at %s: skipped" % source)
        return checks.SKIPPED
    work = tempfile.mkdtemp(prefix="landxml-schema-")
    try:
        copy = os.path.join(work, "elsewhere", "LandXML-1.1.xsd")
        os.makedirs(os.path.dirname(copy))
        shutil.copy(source, copy)
        problems = []
        for what, value, want_rc, want_text in [
                ("absolute path", copy, 0, None),
                ("path from the repository", os.path.relpath(copy, checks.REPO), 0, None),
                ("no such file", os.path.join(work, "none.xsd"), 1,
                 "LANDXML_SCHEMA names %s, which is not a file" % os.path.join(work, "none.xsd"))]:
            env = dict(os.environ, LANDXML_SCHEMA=value)
            r = subprocess.run([sys.executable, a.runner, "--cadhost", a.cadhost, "--plugins",
                                a.plugins, "--fixtures", a.fixtures, "--case", a.case],
                               env=env, capture_output=True, text=True, timeout=600)
            if r.returncode != want_rc or (want_text and want_text not in r.stdout):
                problems.append("%s: exit %d, expected %d%s:\n%s" % (
                    what, r.returncode, want_rc,
                    " and the message \"%s\"" % want_text if want_text else "", r.stdout + r.stderr))
        for p in problems:
            print(p)
        print("ok" if not problems else "failed")
        return 1 if problems else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
