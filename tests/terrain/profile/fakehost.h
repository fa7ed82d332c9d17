// A recording fake of the host services the profile steps use: real plan
// geometry (segment and line intersections, angles, polar points), a small
// drawing of entity data lists, queued answers for the prompts and dialogs,
// and a transcript of everything printed or asked.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "profile.h"

namespace fake {

struct group {
  int code;
  resval_t value;
};
using entity = std::vector<group>;

struct poly_vertex {
  double x, y, bulge;
};

struct inters_call {
  double a1[3], a2[3], b1[3], b2[3];
  int teston;
};

class host : public profile::profile_host {
 public:
  // The services, answered by this fake.
  profile::profile_host& services() { return *this; }

  int inters(const double a1[3], const double a2[3], const double b1[3], const double b2[3],
             int teston, double result[3]) override;
  double distance(const double a[3], const double b[3]) override;
  double angle(const double from[3], const double to[3]) override;
  void polar(const double from[3], double angle, double dist, double result[3]) override;
  resbuf* entget(const int64_t ent[2]) override;
  int entnext(const int64_t ent[2], int64_t next[2]) override;
  void relrb(resbuf* list) override;
  void print(const std::string& text) override;
  int getfiled(const std::string& title, const std::string& defname, const std::string& ext,
               int flags, std::string& path) override;
  int entsel(const std::string& prompt, int64_t ent[2], double picked[3]) override;
  int getreal(const std::string& prompt, double& value) override;
  int getvar(const std::string& name, std::string& value) override;

  // ---- drawing: entity names are {position + 1, 1}, entnext is the next one.
  int64_t add(entity e);
  // A LWPOLYLINE at elevation z (group 38 and each vertex's z); with42 false
  // leaves out every group 42.
  int64_t addlwpolyline(const std::vector<poly_vertex>& v, bool closed = false, double z = 0,
                        bool with42 = true);
  // A POLYLINE head, its VERTEX entities (groups 10, 42, 70) and SEQEND.
  int64_t addpolyline(const std::vector<poly_vertex>& v, bool closed = false, double z = 0);

  // ---- queued answers
  struct answer {
    answer(int s, double v = 0, int64_t e = 0, std::string t = "")
        : status(s), value(v), entity(e), text(std::move(t)) {}
    int status;
    double value;     // getreal
    int64_t entity;   // entsel
    std::string text; // getfiled
  };
  std::deque<answer> entsels, reals, files;
  std::map<std::string, std::string> vars;

  // ---- what happened
  std::string transcript;  // printed text, and prompts as [prompt ...]
  std::vector<inters_call> inters_calls;  // every inters call, while record_inters
  bool record_inters = true;  // off for the long comparisons
  long gets = 0, releases = 0;
  // Shift added to every plan coordinate (survey coordinates).
  double shift_x = 0, shift_y = 0;

 private:
  std::vector<entity> entities_;
};

// Real geometry, as a host computes it.
int intersect(const double a1[3], const double a2[3], const double b1[3], const double b2[3],
              int teston, double out[3]);

// Writes text to a new file in a fresh folder; answers its path.
std::string temp_file(const std::string& name, const std::string& text);
std::string temp_folder();
std::string read_file(const std::string& path);

}  // namespace fake
