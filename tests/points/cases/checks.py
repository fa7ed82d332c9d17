"""Checks shared by the point cases' check.py scripts (run as check.py WORK)."""
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
# The LandXML 1.1 schema: the file that the environment variable
# LANDXML_SCHEMA names (a relative path from the repository's top folder),
# else the one in the shared folder beside the repository.
DEFAULT_SCHEMA = os.path.normpath(os.path.join(REPO, "..", "shared", "data", "landxml",
                                               "LandXML-1.1.xsd"))
SURVEY = (500000.0, 4500000.0)  # the survey drawings: the origin ones moved by this


SKIPPED = 77  # check.py's exit code for a check that cannot run here


def fail(message):
    print(message)
    sys.exit(1)


def landxml_schema():
    """The schema file to validate with. A file that LANDXML_SCHEMA names
    but that is not there fails the check; without LANDXML_SCHEMA and the
    shared folder's file the check ends the case as skipped."""
    named = os.environ.get("LANDXML_SCHEMA", "")
    if named:
        schema = os.path.normpath(os.path.join(REPO, named))
        if not os.path.isfile(schema):
            fail("LANDXML_SCHEMA names %s, which is not a file" % schema)
        return schema
    if not os.path.isfile(DEFAULT_SCHEMA):
        print("LandXML schema not found at %s and LANDXML_SCHEMA not set: validation skipped"
              % DEFAULT_SCHEMA)
        sys.exit(SKIPPED)
    return DEFAULT_SCHEMA


def validate_landxml(path):
    """The file validates against the LandXML 1.1 schema (landxml_schema)."""
    schema = landxml_schema()
    if not shutil.which("xmllint"):
        fail("xmllint not found (Debian package libxml2-utils)")
    r = subprocess.run(["xmllint", "--noout", "--schema", schema, path],
                       capture_output=True, text=True)
    if r.returncode != 0:
        fail("%s does not validate:\n%s%s" % (path, r.stdout, r.stderr))


def absent(work, names):
    """None of the files was written."""
    for name in names:
        if os.path.exists(os.path.join(work, name)):
            fail("%s was written" % name)


def rows(path, sep, fields):
    """The records of a point file or node listing, split into `fields` parts."""
    with open(path, encoding="utf-8") as f:
        lines = [l for l in f.read().split("\n") if l.strip()]
    return [l.split(sep, fields - 1) if sep else l.split(None, fields - 1) for l in lines]


def same_moved(moved, origin, columns):
    """`moved` holds the records of `origin` with the plan columns shifted by
    SURVEY: columns maps a column index to 0 (easting) or 1 (northing); the
    other columns must agree as text."""
    if len(moved) != len(origin):
        fail("%d records, %d at the origin" % (len(moved), len(origin)))
    for m, o in zip(moved, origin):
        for i, (a, b) in enumerate(zip(m, o)):
            if i in columns:
                if abs(float(a) - (float(b) + SURVEY[columns[i]])) > 5e-7:
                    fail("moved %s, origin %s" % (m, o))
            elif a != b:
                fail("moved %s, origin %s" % (m, o))
