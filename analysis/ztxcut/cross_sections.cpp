// c:ztxcut: cross sections along the section lines of a project.
//
// The project is named by the LISP variable ztprojpath: its path and base
// name without an extension. Its section definition file (.exd) holds one
// line "left distance,station,left x,left y,right x,right y" per section;
// the sections are written to its section output file (.exs).
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "commands.h"
#include "family_profile_host.h"
#include "output_file.h"
#include "sds.h"
#include "sections.h"

namespace ztxcut {

namespace {

struct file_close {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using file = std::unique_ptr<std::FILE, file_close>;

// The text of ztprojpath; false when it has no value or one that is not a
// string.
bool project_path(std::string& base) {
  resbuf* value = nullptr;
  bool ok = sds_getsym(L"ztprojpath", &value) == RTNORM && value && value->restype == RTSTR;
  if (ok) base = value->str();
  if (value) sds_relrb(value);
  return ok;
}

}  // namespace

int cross_sections() {
  profile::family_profile_host<plugin_shell::irx_family> host;
  // The break is polled while the TIN is read: a large one takes seconds.
  const auto userbreak = [] { return sds_usrbrk() != 0; };
  profile::tin_store tin;
  if (std::optional<int> rc = choose_tin(tin, userbreak)) return *rc;
  profile::edge_store edges;
  if (!profile::buildedges(host, tin, edges, userbreak)) return RTCAN;
  // Inside tests with the ray to twice the largest x, the last holding
  // triangle giving the elevation.
  profile::triangle_locator locate(tin);

  std::string base;
  if (!project_path(base)) {
    sds_fail(L"\nThe LISP variable ztprojpath holds no project path (a string such as "
             L"\"C:/jobs/road\"). Command Terminates.");
    return RTERROR;
  }
  // A file that cannot be opened or made: the message, then the line that
  // names it and says why.
  const auto cannot = [](const wchar_t* message, std::string_view doing, std::string_view what,
                         const std::string& path, int error) {
    sds_fail((message + widen("\n" + fileio::failure_line(doing, what, path, error))).c_str());
    return RTERROR;
  };
  const std::string exd_path = base + ".exd";
  file exd(std::fopen(exd_path.c_str(), "r"));
  if (!exd)
    return cannot(L"\nCan't open existing section data. Command Terminates.", "open",
                  "section data file", exd_path, errno);
  // The sections go to a file of their own beside the .exs, which takes the
  // .exs's place only when written whole.
  fileio::output_file exs;
  if (!exs.open(base + ".exs"))
    return cannot(L"\nCan't open existing sections. Command Terminates.", "create",
                  "sections file", exs.path(), exs.error());
  const auto cannot_write = [&exs] {
    sds_fail(widen("\nCan't write existing sections " + exs.path() + ": " + exs.reason() +
                   ". Command Terminates.")
                 .c_str());
    return RTERROR;
  };

  // The .exs is replaced only when every section line was read and cut: no
  // section line, a bad one or a break leaves the earlier .exs as it was.
  sections::sectionline s;
  long line = 0;
  sections::line_read got = sections::read_section_line(exd.get(), s, &line);
  if (got == sections::line_read::end) {
    sds_printf(L"\nUnable to extract sections!");
    sds_fail(widen("\nNo section line in " + base + ".exd. Command Terminates.").c_str());
    return RTERROR;
  }
  std::vector<profile::profilepoint> crossings;  // grows: every crossing is kept
  bool last_crossed = true;
  while (got == sections::line_read::used) {
    if (userbreak()) return RTCAN;
    const double left[3] = {s.left_x, s.left_y, 0}, right[3] = {s.right_x, s.right_y, 0};
    sections::section_ends ends;  // nothing carries over from the section before
    ends.left_offset = -s.left_distance;
    ends.right_offset = host.distance(left, right) - s.left_distance;
    ends.left = locate.elevation(s.left_x, s.left_y);
    ends.right = locate.elevation(s.right_x, s.right_y);
    crossings.clear();
    sections::cutsection(host, left, right, s.left_distance, edges, crossings);
    std::string block = sections::section_block(s.station, ends, crossings);
    exs.write(block);
    last_crossed = !crossings.empty();
    got = sections::read_section_line(exd.get(), s, &line);
  }
  if (got == sections::line_read::bad) {
    // The read stops at the first character that does not fit: the rest is
    // not read, and nothing is written.
    sds_fail(widen("\nSection line " + std::to_string(line) +
                   " is not six numbers separated by commas. Command Terminates.")
                 .c_str());
    return RTERROR;
  }
  if (got == sections::line_read::not_finite) {
    sds_fail(widen("\nSection line " + std::to_string(line) +
                   " holds nan, inf or a number beyond any survey's coordinates (more than 1e9 "
                   "from 0). Command Terminates.")
                 .c_str());
    return RTERROR;
  }
  if (!exs.commit()) return cannot_write();
  if (!last_crossed) sds_printf(L"\nUnable to extract sections!");
  return RTNORM;
}

}  // namespace ztxcut
