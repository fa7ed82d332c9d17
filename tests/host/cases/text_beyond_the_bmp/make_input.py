#!/usr/bin/env python3
"""Writes input/plan.dxf: a TEXT with characters beyond the BMP, which ezdxf
escapes in eight digits (run with /usr/bin/python3, which has ezdxf)."""
import ezdxf

doc = ezdxf.new("R2000")
doc.modelspace().add_text("smile \U0001F600, \u4e2d\u6587 and \U00020000", dxfattribs={"height": 1})
doc.saveas("input/plan.dxf")
