"""Reading a view that cadhost wrote, for the cases' check.py scripts."""
import re
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.w3.org/2000/svg}"


def fail(message):
    print(message)
    sys.exit(1)


class View:
    """An SVG view: its frame (from <desc>) and its elements by layer."""

    def __init__(self, path):
        try:
            self.root = ET.parse(path).getroot()
        except (OSError, ET.ParseError) as e:
            fail("%s is not well-formed XML: %s" % (path, e))
        if self.root.tag != NS + "svg":
            fail("root element is %s, not svg" % self.root.tag)
        desc = self.root.find(NS + "desc").text
        m = re.search(r"from (\S+),(\S+) to (\S+),(\S+) \(drawing units\); picture "
                      r"coordinates are x - (\S+) and (\S+) - y\.", desc)
        if not m:
            fail("unexpected <desc>: %s" % desc)
        self.lo = (float(m.group(1)), float(m.group(2)))
        self.hi = (float(m.group(3)), float(m.group(4)))
        self.left, self.top = float(m.group(5)), float(m.group(6))
        # The plan is the nested <svg>; the panel of legend, scale bar and
        # north arrow lies beside it.
        self.plan = self.root.find(NS + "svg")
        if self.plan is None or self.plan.get("id") != "plan":
            fail("no plan <svg id=\"plan\"> in the picture")
        box = [float(v) for v in self.plan.get("viewBox").split()]
        self.width, self.height = box[2], box[3]
        if box[:2] != [0, 0]:
            fail("viewBox does not start at 0 0: %s" % box)
        self.layers = {}
        for g in self.plan.findall(NS + "g"):
            self.layers.setdefault(g.get("data-layer"), []).append(g)

    def legend(self):
        """The legend's rows: (layer, colour) in order."""
        return [(l.get("data-layer"), l.get("stroke"))
                for l in self.root.iter(NS + "line") if l.get("data-layer")]

    def world(self, x, y):
        return (self.left + float(x), self.top - float(y))

    def elements(self, layer, tag):
        out = []
        for g in self.layers.get(layer, []):
            out += [(e, g) for e in g.findall(NS + tag)]
        return out

    def stroke(self, element, group):
        return element.get("stroke") or group.get("stroke")

    def path_points(self, d):
        """The end points of a path's commands (M, L, A), as drawing points."""
        pts = []
        for cmd, args in re.findall(r"([MLAZ])([^MLAZ]*)", d):
            if cmd == "Z":
                continue
            nums = re.findall(r"-?[\d.]+(?:e-?\d+)?", args)
            pts.append((cmd, self.world(nums[-2], nums[-1])))
        return pts


def near(a, b, tol=1e-6):
    return all(abs(x - y) <= tol * max(1.0, abs(y)) for x, y in zip(a, b))


def expect(cond, message):
    if not cond:
        fail(message)
