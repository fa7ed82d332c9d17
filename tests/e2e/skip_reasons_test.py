#!/usr/bin/env python3
"""skip_reasons.py names each skipped test of a CTest JUnit file with the
message of its GoogleTest skip, else the last line of its output, or CTest's
message when it printed nothing, and passes over tests that ran."""
import os
import re
import subprocess
import sys
import tempfile

JUNIT = """<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="6" failures="1" disabled="0" skipped="4">
\t<testcase name="points/landxml" classname="points/landxml" status="notrun">
\t\t<skipped message="SKIP_RETURN_CODE=77"/>
\t\t<system-out>check.py could not run here:
LandXML schema not found at /x/LandXML-1.1.xsd and LANDXML_SCHEMA not set: validation skipped

</system-out>
\t</testcase>
\t<testcase name="OutputFile.AReadOnlyFolderKeepsItsFile" classname="x" status="notrun">
\t\t<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
\t\t<system-out>Running main() from ./googletest/src/gtest_main.cc
[ RUN      ] OutputFile.AReadOnlyFolderKeepsItsFile
../tests/host/fileio/output_file_test.cpp:123: Skipped
permissions do not bind root
[  SKIPPED ] OutputFile.AReadOnlyFolderKeepsItsFile (0 ms)
[  SKIPPED ] 1 test, listed below:
[  SKIPPED ] OutputFile.AReadOnlyFolderKeepsItsFile
</system-out>
\t</testcase>
\t<testcase name="Plain.NoMessage" classname="x" status="notrun">
\t\t<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
\t\t<system-out>[ RUN      ] Plain.NoMessage
a.cpp:7: Skipped
[  SKIPPED ] Plain.NoMessage (0 ms)
</system-out>
\t</testcase>
\t<testcase name="quiet" classname="quiet" status="notrun">
\t\t<skipped message="SKIP_RETURN_CODE=77"/>
\t\t<system-out></system-out>
\t</testcase>
\t<testcase name="passed" classname="passed" status="run">
\t\t<system-out>ok</system-out>
\t</testcase>
\t<testcase name="failed" classname="failed" status="fail">
\t\t<failure message="Failed"/>
\t\t<system-out>exit code 1</system-out>
\t</testcase>
</testsuite>
"""

WANT = ("Skipped, and why:\n"
        "  points/landxml: LandXML schema not found at /x/LandXML-1.1.xsd and LANDXML_SCHEMA "
        "not set: validation skipped\n"
        "  OutputFile.AReadOnlyFolderKeepsItsFile: permissions do not bind root\n"
        "  Plain.NoMessage: a.cpp:7: Skipped\n"
        "  quiet: SKIP_RETURN_CODE=77\n")


def run(text):
    with tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False) as f:
        f.write(text)
    try:
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "skip_reasons.py")
        return subprocess.run([sys.executable, script, f.name], capture_output=True, text=True)
    finally:
        os.unlink(f.name)


def main():
    problems = []
    r = run(JUNIT)
    if r.returncode != 0 or r.stdout != WANT:
        problems.append("skipped tests: exit %d, output\n%s" % (r.returncode, r.stdout + r.stderr))
    r = run(re.sub(r'<skipped message="[^"]*"/>', "",
                   JUNIT.replace('status="notrun"', 'status="run"')))
    if r.returncode != 0 or r.stdout != "":
        problems.append("nothing skipped: exit %d, output\n%s" % (r.returncode, r.stdout))
    for p in problems:
        print(p)
    print("ok" if not problems else "failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
