// The drawing part of the contours command: contour elevations and the index
// step from the settings, the two layers, and one 2-D POLYLINE per chain to be
// drawn, raw or smoothed, regular contours on the contour layer and index
// contours on the index layer.
//
// The binding runs the rest of the command around draw_contours(): the open
// project check, opening the triangle file (running the triangulation first
// when it is missing), load_contour_tin(), the dialog with its presets from the
// TIN's elevation range, and, after status::normal, saving the settings where the
// build's contour_variant says so.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "contours.h"
#include "entity_sink.h"
#include "terrain_host.h"
#include "records.h"
#include "settings.h"
#include "smoothing.h"
#include "status.h"

namespace terrain {

// ---- contour elevations ------------------------------------------------------

// a / b truncated toward zero; a quotient within rounding of a whole number
// (0.3 / 0.1 gives 2.9999999999999996) takes that whole number.
double whole_quotient(double a, double b);

struct contour_levels {
  // A whole multiple of the contour interval; contours at whole multiples of
  // it are index contours. 0 when the index interval is below the contour
  // interval: then no contour is an index contour.
  double index_step = 0;
  bool index_rewritten = false;  // the index interval equalled the contour interval
  double interval = 0;          // dci
  double first = 0;             // d0 = whole(start / dci) x dci
  double last = 0;              // e = whole(end / dci) x dci
  // Number of elevations: whole(end / dci) - whole(start / dci) + 1, or 0.
  std::int64_t count = 0;
  // An interval of at most nine decimals is `units` / `scale` (scale a power
  // of ten) and the elevations are (first_index + i) x units / scale; scale is
  // 0 for any other interval.
  double units = 0;
  double scale = 0;
  double first_index = 0;
};

// The index step, first and last elevation from start, end, the contour
// interval dci and the index interval dii. dii / dci is truncated, and taken
// one higher when it falls short of the next whole number by less than
// 0.0001; a step equal to dci becomes 2 dci (index_rewritten). A contour
// interval that is not positive gives no elevation.
contour_levels make_contour_levels(double start, double end, double dci, double dii);

// The elevation of index i (0 the first) of levels whose interval has a few
// decimals: the double nearest the decimal value.
double contour_level(const contour_levels& levels, std::int64_t i);

// The elevations in order, count of them: for an interval of a few decimals
// each from its index (contour_level), for any other the first and then each
// the one before plus dci. visit() answers false to stop.
void for_levels(const contour_levels& levels, const std::function<bool(double)>& visit);

// True when a contour at elevation z is an index contour: z / step lies within
// 0.0001 of a whole number (a quotient short of the next whole number by less
// than 0.0001 counts as that number). False for a step that is not positive.
bool is_index_contour(double z, double index_step);

// ---- the polylines ---------------------------------------------------------------

// What the contour command makes in the drawing. A POLYLINE header carries
// widths (groups 40 and 41, reals), which entity_list does not hold; the other
// records (LAYER, VERTEX, SEQEND) go through make().
class contour_sink : public entity_sink {
 public:
  // (0 "POLYLINE") (8 layer) (10 first point x y z) (40 width) (41 width)
  // (66 1): a 2-D polyline without flags, its vertices following.
  virtual make_status make_polyline_header(const std::string& layer, const point3& first,
                                        double width) = 0;
};

// (0 "VERTEX") (10 point) and (0 "SEQEND").
entity_list contour_vertex_list(const point3& p);
entity_list contour_seqend_list();

// Where and how wide one chain is drawn.
struct contour_style {
  std::string layer;       // dcln
  std::string index_layer;  // diln
  double width = 0;        // dcw
  double index_width = 0;   // diw
  double index_step = 0;
};

// Draws a chain (records each ending where the next starts) as one POLYLINE
// with a vertex for the first record's start and one for each record's end;
// a closed chain's last vertex repeats its first. status::normal, or status::error after a
// message on the error line.
status drawcontour(terrain_host& host, contour_sink& sink, const std::vector<edge>& chain,
                const contour_style& style);

// What the command takes from its dialog and settings.
struct contour_request {
  std::string start;  // contour start text
  std::string end;    // contour end text
  // dci, dii (may be rewritten), dcw, diw, dcln, diln, dcround ("0": raw).
  project_settings* settings = nullptr;
};

// The drawing part of the command, for a loaded TIN and accepted settings:
// works out the elevations (rewriting settings->dii with the host's text for
// the index step when it equalled the contour interval), makes and clears the
// contour layer (colour 3) and the index contour layer (colour 5), and draws
// every chain that is kept at every elevation, smoothed when dcround is not
// "0". The user break is polled before each elevation. status::normal, status::cancel after a
// break, status::error after a message on the error line.
status draw_contours(terrain_host& host, contour_sink& sink, const plan_services& plan,
                 const contour_variant& variant, const contour_tin& tin,
                 const contour_request& request, scan_method method = scan_method::indexed);

// The messages of the command, as it writes them.
inline constexpr const char* kContourLayerListFailed =
    "SRF: Unable to make result buffer list for contour layer\n";
inline constexpr const char* kIndexLayerListFailed =
    "SRF: Unable to make result buffer list for index contour layer.\n";
inline constexpr const char* kPolylineListFailed =
    "SRF: Unable to create result buffer list for contour\n";
inline constexpr const char* kPolylineNotMade = "SRF: Unable to start contour\n";
inline constexpr const char* kVertexListFailed =
    "SRF: Unable to create result buffer list for vertex.\n";
inline constexpr const char* kVertexNotMade = "Unable to add contour vertex.\n";
inline constexpr const char* kSeqendListFailed = "Unable to create result buffer to end contour\n";
inline constexpr const char* kSeqendNotMade = "Unable to end contour\n";
inline constexpr const char* kTriangleFileMissing =
    "Triangle file does not exist.  You will automatically be taken to triangulation.\n";
inline constexpr const char* kTriangleFileUnopened =
    "Could not open triangle file.  Command terminates.\n";

}  // namespace terrain
