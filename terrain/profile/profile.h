// The profile technique: the elevations of a TIN along a line drawn in plan.
//
// A TIN is reduced to a list of unique 3-D edges; the picked polyline is
// walked in plan, arcs replaced by chords of one drawing unit of arc length;
// each segment or chord is crossed with the edges and every crossing gets a
// station (distance along the polyline, from an entered start station) and
// the edge's elevation there. The crossings are written to a profile file in
// station order. Where a command needs the surface elevation at one plan
// point (the ends of an alignment or of a section line, a picked point), the
// triangle holding the point is found and its plane evaluated.
//
// Used by the profile cutter of srf (ztexsec), the cross sections and spot
// elevations of ztxcut, the alignment profiles of ZTQXptdump and ZTptdumpa,
// and (planez only) the overlay volumes of zt. The library knows no host: the
// few host services it needs come in through `profile_host`, which each
// plug-in fills with its own family's calls (family_profile_host.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hosttypes.h"
#include "records.h"
#include "triangle_file.h"

namespace profile {

// ---- records -------------------------------------------------------------

// Triangles and edges are the TIN kernel's records (records.h): a triangle
// file line is a terrain::triangle, a TIN edge a terrain::edge.

// A station (or a section's offset) and an elevation.
struct profilepoint {
  double station, elevation;
};

// ---- host services -------------------------------------------------------

// The host calls the profile steps make, asked as the terrain core asks
// its host (terrain_host.h): each plug-in fills this class with its own
// family's calls (family_profile_host.h); tests pass a recording fake. Text
// crosses this interface as UTF-8; each filling converts to its family's
// text (wide or 8-bit). Points are the host's three doubles. Status answers
// are host codes (RTNORM, ...).
class profile_host {
 public:
  virtual ~profile_host() = default;

  // sds_inters / acdbInters: teston 1 takes both as bounded segments, 0 as
  // unbounded lines.
  virtual int inters(const double a1[3], const double a2[3], const double b1[3],
                     const double b2[3], int teston, double result[3]) = 0;
  virtual double distance(const double a[3], const double b[3]) = 0;     // 3-D
  virtual double angle(const double from[3], const double to[3]) = 0;   // [0, 2pi)
  virtual void polar(const double from[3], double angle, double dist, double result[3]) = 0;
  // Entity data: sds_entget / acdbEntGet (the list is released with relrb)
  // and sds_entnext / acdbEntNext.
  virtual resbuf* entget(const int64_t ent[2]) = 0;
  virtual int entnext(const int64_t ent[2], int64_t next[2]) = 0;
  virtual void relrb(resbuf* list) = 0;
  // sds_printf / acutPrintf of the text as it is (no format).
  virtual void print(const std::string& text) = 0;
  // sds_getfiled / acedGetFileD; on RTNORM `path` holds the chosen file.
  virtual int getfiled(const std::string& title, const std::string& defname,
                       const std::string& ext, int flags, std::string& path) = 0;
  // Used by the profile commands: sds_entsel, sds_getreal and the text of a
  // string system variable (DWGPREFIX) through sds_getvar.
  virtual int entsel(const std::string& prompt, int64_t ent[2], double picked[3]) = 0;
  virtual int getreal(const std::string& prompt, double& value) = 0;
  virtual int getvar(const std::string& name, std::string& value) = 0;
};

// ---- stores --------------------------------------------------------------

// read, cannot_open, or bad_record (a line is no record; the fault names the
// file and the line): the answers of the kernel's triangle file reader.
using read_status = terrain::tin_read;

struct read_result {
  read_status status = read_status::read;
  // bad_record: "Triangle file p.tin line 5 holds ...  Command terminates.";
  // cannot_open: "Cannot open triangle file p.tin: No such file or directory."
  std::string fault;
  bool ok() const { return status == read_status::read; }
};

// What the profile commands print when a triangle or edge file could not be
// read: "\nCan't open point file. Command Terminates." and the line naming
// the file and why, for a file that cannot be opened; the bad line's
// message, for one that holds a line that is no record. The command then
// ends failed (RTERROR), as command_status says.
std::string read_failure_message(const read_result& r);

// The triangles of a triangle file in file order.
struct tin_store {
  std::vector<terrain::triangle> triangles;
  // Largest x of all vertices, and 0 when every x is negative; twice it is
  // the end of every inside test's ray.
  double largest_x = 0;
};

// The unique edges of a TIN in insertion order. That order is the order in
// which edges are tested against each segment, and so the order in which
// crossings are recorded; it decides which of several crossings with one
// station is written.
class edge_store {
 public:
  edge_store();
  ~edge_store();
  edge_store(const edge_store&) = delete;
  edge_store& operator=(const edge_store&) = delete;

  const std::vector<terrain::edge>& edges() const { return edges_; }
  size_t size() const { return edges_.size(); }
  void reserve(size_t n);
  // True when an edge joining the same two points is stored.
  bool contains(const terrain::edge& e) const;
  // Appends e as it is (no lookup).
  void append(const terrain::edge& e);
  // Appends e unless `contains` finds it; answers whether it was appended.
  bool add_unique(const terrain::edge& e);

  // The edges a plan segment p-q may cross, as ascending store positions.
  // Indexed by the plan index, built on first use; with plain_scan every edge is
  // listed (the plain form the grid is checked against).
  void candidates(const double p[3], const double q[3], std::vector<uint32_t>& out) const;
  void set_plain_scan(bool on) { plain_scan_ = on; }

 private:
  struct lookup;
  struct grid;
  std::vector<terrain::edge> edges_;
  lookup* lookup_;
  mutable grid* grid_;
  bool plain_scan_ = false;
};

// ---- steps: reading ------------------------------------------------------

// Triangle and edge files are read by the terrain model's strict readers
// (triangle_file.h): one record a line, blank lines skipped, a last line
// without its line end used; the first bad line ends the reading.

// readtriangles: every record into tin in file order with the largest x; at
// a bad line tin is left empty. userbreak (optional) is polled once a
// triangle; a break ends the reading (status userbreak) with tin empty.
read_result readtriangles(const std::string& path, tin_store& tin,
                          const std::function<bool()>& userbreak = {});

// buildedges: prints "\nReading TIN ....", stores the three edges P1P2, P2P3,
// P3P1 of the first triangle and of each further one those not stored before
// that triangle (sameedge), in that order, start vertex first; prints
// ".... Done!". userbreak (optional) is polled once a triangle; a break ends
// the building at once, without ".... Done!", and false is answered.
bool buildedges(profile_host& host, const tin_store& tin, edge_store& edges,
                const std::function<bool()>& userbreak = {});

// The edge file of the profile cutter: records x1 y1 z1 x2 y2 z2; the first
// becomes the first edge, each further one is appended in the direction read
// unless sameedge finds it stored.
read_result read_edge_file(const std::string& path, edge_store& edges);

// Edges a and b join the same two points, in either direction; points equal
// when x, y and z are exactly equal.
bool sameedge(const terrain::edge& a, const terrain::edge& b);

// ---- steps: walking ------------------------------------------------------

// Where crossings go, with the edges they are sought among.
struct cut_context {
  profile_host& host;
  const edge_store& edges;
  std::vector<profilepoint>& points;
};

struct walk_result {
  bool walked = false;        // false: not a polyline, or a POLYLINE with no VERTEX
  double final_station = 0;    // station of the last vertex
  bool have_ends = false;      // at least one segment was processed
  double start_x = 0, start_y = 0;  // start vertex of the first segment
  double end_x = 0, end_y = 0;      // end vertex of the last segment
};

// walkalignment: walks the LWPOLYLINE or POLYLINE `ent` from start_station,
// segment by segment in vertex order (a closed polyline gets no closing
// segment), appending every crossing to ctx.points.
walk_result walkalignment(const cut_context& ctx, const int64_t ent[2], double start_station);

// cutsegment: the straight segment A-B; answers the running station advanced
// by its plan length.
double cutsegment(const cut_context& ctx, const double a[3], const double b[3], double station);

// cutarc: the arc A-B of bulge b (not 0) walked in chords of one unit of arc
// length; answers the running station advanced by the arc length.
double cutarc(const cut_context& ctx, const double a[3], const double b[3], double bulge,
              double station);

// crossedge: the bounded plan crossing I of s1-s2 with the edge, and the
// edge's elevation there (the edge's 3-D line met by the vertical through I).
bool crossedge(profile_host& host, const double s1[3], const double s2[3],
               const terrain::edge& e, double crossing[3], double& elevation);

// The arc being walked, as cutarc derives it.
struct arc_state {
  double theta = 0;   // included angle, radians
  double length = 0;  // arc length L
  double radius = 0;
  double centre[3] = {0, 0, 0};
  double start_angle = 0;     // A0, angle from the centre to the start vertex
  double circumference = 0;  // Cc
  double bulge = 0;
  double start_station = 0;   // station at the arc start
};

// arcstation: station of a crossing on a chord of the arc, from the swept
// angle between the start vertex and the crossing seen from the centre; kept
// between the arc's start and end stations.
double arcstation(profile_host& host, const arc_state& arc, const double crossing[3]);

// ---- steps: surface elevation ---------------------------------------------

// z of the triangle's plane at (x, y): the kernel's plane evaluation
// relative to the first vertex (terrain::plane_z of plane.h; at survey
// coordinates the absolute form loses the elevation's decimals). A triangle
// without plan area has no defined elevation (division by 0).
double planez(const terrain::triangle& t, double x, double y);

// True when the plan point (px, py) lies in the triangle: of the ray from it
// to (ray_end_x, py), exactly one triangle edge is crossed. An edge counts when
// its ends lie on either side of the ray's line, one end strictly above and
// the other at or below (half-open), so a ray through a vertex counts once.
bool rayinside(double px, double py, double ray_end_x, const terrain::triangle& t);

// tinelevation: the elevation of the last triangle of the store (file order)
// that holds the plan point; none outside every triangle.
std::optional<double> tinelevation(const tin_store& tin, double px, double py);

// The same answers as rayinside over a whole store (ray end twice its
// largest x), from the plan index: the positions of the triangles holding a
// point, ascending. For the commands that ask for many points (sections,
// picks). The store must outlive the locator and stay unchanged.
class triangle_locator {
 public:
  explicit triangle_locator(const tin_store& tin);
  ~triangle_locator();
  triangle_locator(const triangle_locator&) = delete;
  triangle_locator& operator=(const triangle_locator&) = delete;
  void holding(double px, double py, std::vector<uint32_t>& out) const;
  std::optional<double> elevation(double px, double py) const;  // as tinelevation

 private:
  struct impl;
  impl* impl_;
};

// ---- steps: output -------------------------------------------------------

// orderstations: the positions of the points to write, as the profile file
// lists them: the first point with the lowest station, then n - 2 middle
// lines (each distinct station strictly between lowest and highest, in
// increasing order, as the first point recorded with it; the remaining lines
// repeat the last middle point written, or point 0 when none was), then the
// first point with the highest station. One point gives two lines, none
// gives none. Also orders a section's offsets.
std::vector<size_t> orderstations(const std::vector<profilepoint>& points);
// The same sequence by the plain passes over the store, quadratic: the
// oracle orderstations is tested against.
std::vector<size_t> order_stations_plain(const std::vector<profilepoint>& points);

// An end line (start or end of an alignment, end of a section) is written
// only when its point lies in the TIN at an elevation above 0.1.
bool end_line_wanted(const std::optional<double>& elevation);

// One profile or section line: "%lf %lf\n".
std::string profile_line(double station, double elevation);

// The optional first and last lines of a profile file.
struct profile_ends {
  double start_station = 0;
  std::optional<double> start_elevation;  // tinelevation at the alignment start
  double end_station = 0;
  std::optional<double> end_elevation;    // tinelevation at the alignment end
};

enum class write_status {
  written,       // the profile file holds the profile
  no_profile,     // no crossing: "\nUnable to extract profile!"
  dismissed,     // the file dialog was not answered with a file
  cannot_create,  // the chosen file could not be created or written (message shown)
};

// The host status a profile command ends with, one rule for all of them: a
// command fails (RTERROR) when a file it reads cannot be opened or holds a
// line that is no record, or when the profile file cannot be created or
// written. Anything the user answered or the drawing holds (nothing
// selected, no polyline, a dismissed dialog, no crossing after every input
// was read) is no failure (RTNORM).
int command_status(write_status s);

// writeprofile: no points gives "\nUnable to extract profile!"; otherwise
// the file dialog "Name of PROFILE file to create" (pfl, flags 5) and the
// file: the start line, the points in orderstations order, the end line,
// each end line only when end_line_wanted. ends null: no end lines.
write_status writeprofile(profile_host& host, const std::vector<profilepoint>& points,
                         const profile_ends* ends);

// ---- commands ------------------------------------------------------------

// Walk, then write: the common tail of the profile commands. A POLYLINE
// without VERTEX gives "\nUnable to extract profile!". With tin, the start and
// end lines come from tinelevation at the alignment's ends (ztexpro of
// ZTQXptdump); without, none are written (ztexsec, ztexpro of ZTptdumpa).
write_status profile_alignment(profile_host& host, const int64_t ent[2],
                             double start_station, const edge_store& edges,
                             const tin_store* tin);

// ztexsec of srf: cuts a profile along a picked polyline from the TIN edge
// file zttin.asc in the drawing's folder and replaces that file with a
// one-line marker once it is read. Messages and prompts go through the host;
// the LISP result (nil) is the binding's. Answers the host status of
// command_status's rule: RTERROR when the edge file cannot be opened or read
// (a bad line, the marker of an earlier cut) or the profile file cannot be
// made; RTNORM otherwise.
int cut_profile(profile_host& host);

// The line left in zttin.asc once it is read (no line end).
extern const char* const edge_file_marker;

}  // namespace profile
