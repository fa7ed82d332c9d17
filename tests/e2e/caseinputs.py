"""The input files that a generator script makes for its end-to-end cases.

A file that several places share (the same bytes in two cases, or under two
names in one) is written once below tests/fixtures/ and named in each case's
`fixtures` listing, which run_case.py reads; any other file goes to the
case's own input/ folder.

    inputs = CaseInputs("analysis")           # default fixtures folder
    inputs.add(case_folder, "grid.tin", data)  # bytes, or text written with LF
    inputs.write()

A shared file is kept as <area>/<name of its first use> unless add() names
it (a path below tests/fixtures/). write() replaces the cases' listings and
removes the files it moved out of input/.
"""
import os

FIXTURES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "fixtures")


class CaseInputs:
    def __init__(self, area):
        self.area = area
        self.files = []  # (case folder, name, bytes, fixture path or None)

    def add(self, case, name, data, fixture=None):
        if isinstance(data, str):
            data = data.encode("utf-8")
        self.files.append((case, name, data, fixture))

    def write(self):
        uses = {}
        for _, _, data, _ in self.files:
            uses[data] = uses.get(data, 0) + 1
        fixture_of = {}  # bytes -> path below FIXTURES
        for case, name, data, fixture in self.files:
            if uses[data] > 1 or fixture:
                fixture_of.setdefault(data, fixture or "%s/%s" % (self.area, os.path.basename(name)))
        paths = {}
        for data, path in fixture_of.items():
            if paths.setdefault(path, data) != data:
                raise ValueError("two different files would be the fixture %s" % path)
            write_bytes(os.path.join(FIXTURES, path), data)
        listings = {}
        for case, name, data, _ in self.files:
            listings.setdefault(case, [])
            own = os.path.join(case, "input", name)
            if data in fixture_of:
                path = fixture_of[data]
                listings[case].append(path if os.path.basename(path) == name else "%s %s" % (path, name))
                if os.path.exists(own):
                    os.remove(own)
                    prune(os.path.dirname(own), case)
            else:
                write_bytes(own, data)
        for case, lines in listings.items():
            listing = os.path.join(case, "fixtures")
            if lines:
                write_bytes(listing, "".join(l + "\n" for l in sorted(lines)).encode("utf-8"))
            elif os.path.exists(listing):
                os.remove(listing)


def write_bytes(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def prune(folder, case):
    """Removes the folders left empty up to the case folder."""
    while os.path.abspath(folder) != os.path.abspath(case) and not os.listdir(folder):
        os.rmdir(folder)
        folder = os.path.dirname(folder)


def dxf_bytes(doc):
    """The bytes ezdxf's saveas writes for a document."""
    import tempfile
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "drawing.dxf")
        doc.saveas(path)
        with open(path, "rb") as f:
            return f.read()
