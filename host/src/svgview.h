// The host's view of a drawing: model space in plan as an SVG picture.
#pragma once

#include <string>

#include "drawing.h"

namespace cadhost {

// The SVG text of the drawing in plan (x right, y up), framed by what the
// last zoom set or else by the drawing's extents, on a light background with
// a legend of its layers, a scale bar and a north arrow.
std::string svg_view(const drawing& d);

// Writes svg_view(d) to `path`; false with `error` set when it cannot.
bool write_svg_view(const drawing& d, const std::string& path, std::string& error);

// The host command `view`: writes the current drawing's view to `path` and
// answers RTNORM, or reports on the transcript and answers RTERROR.
int view_command(const std::string& path);

// The RGB value (0xRRGGBB) of an AutoCAD Color Index 1..255 on a dark
// background (7 is white); 0 and 256 (BYBLOCK, BYLAYER) answer white.
unsigned aci_rgb(int aci);

// A colour as the view draws it on its light background: white becomes
// black, and a colour too faint against the background is darkened (hue
// kept) to a contrast of at least 4.5:1.
unsigned on_background(unsigned rgb);
// The contrast ratio (1 to 21) of a colour to the view's background.
double contrast_on_background(unsigned rgb);

// A colour in CIE L*a*b* (D65 white), as a person sees it.
struct cielab {
  double L, a, b;
};
cielab to_cielab(unsigned rgb);  // of an sRGB colour 0xRRGGBB
// The CIEDE2000 colour difference: 0 for the same colour, about 2 for a
// just noticeable one, 100 between black and white.
double ciede2000(const cielab& x, const cielab& y);
double colour_difference(unsigned rgb1, unsigned rgb2);

}  // namespace cadhost
