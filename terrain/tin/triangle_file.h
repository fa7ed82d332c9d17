// Triangle files (.ttin, .ftin, .tin): one triangle a line,
// "%lf %lf %lf %lf %lf %lf %lf %lf %lf\n" = x1 y1 z1 x2 y2 z2 x3 y3 z3, vertices
// clockwise seen from above; no header, no count. TIN edge files (zttin.asc):
// one edge a line, x1 y1 z1 x2 y2 z2.
//
// Both are read strictly: a line is blank or one record of finite numbers
// within a survey's range; a last line without its line end is used. The
// first other line ends the reading with a message that names the file and
// the line ("Triangle file p.tin line 5 holds 2 numbers, 9 expected.
// Command terminates."), so a stray line never shifts or drops triangles
// without a word.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "number_file.h"
#include "output_file.h"
#include "records.h"

namespace terrain {

inline const record_rule kTriangleRecords{"Triangle file", 9};
inline const record_rule kEdgeRecords{"Edge file", 6};

// The records of a triangle file (triangle) or a TIN edge file (edge), one
// at a time in file order.
template <class Record>
class tin_record_reader {
 public:
  // False when the file cannot be opened; open_fault() then says which and why.
  bool open(const std::string& path);
  // False at the end of the file or at a bad line (then failed()).
  bool next(Record& r);
  bool failed() const { return in_.failed(); }
  const std::string& fault() const { return in_.fault(); }
  // "Cannot open triangle file p.tin: No such file or directory."
  std::string open_fault(const std::string& path) const;

 private:
  record_reader in_;
};

using triangle_reader = tin_record_reader<triangle>;
using edge_reader = tin_record_reader<edge>;

enum class tin_read {
  read,        // every line read
  cannot_open,  // the file cannot be opened
  bad_record,   // a bad line; the fault names it
  userbreak,    // the user's break, polled once a triangle, ended the reading
};

// Every triangle of the file, in file order. At a bad line the triangles
// are emptied and fault (optional) receives the message; a file that cannot
// be opened gives it the line that names the file and says why
// (tin_record_reader::open_fault). userbreak
// (optional) is polled once for each triangle read, and a true answer ends
// the reading with the triangles emptied.
tin_read read_triangle_file(const std::string& path, std::vector<triangle>& triangles,
                         std::string* fault = nullptr,
                         const std::function<bool()>& userbreak = {});

// Writes the triangles in order, replacing the file only when all are written;
// false when it cannot be opened or written.
bool write_triangle_file(const std::string& path, const std::vector<triangle>& triangles);

enum class copy_result {
  done,
  source_missing,  // the source cannot be opened
  bad_record,      // the source holds a bad line; failure receives the message
  target_failed,   // the target cannot be opened; failure names the file and why
  write_failed,    // writing the target failed; failure names the file and why
  none_kept,       // keep() accepted no triangle: the target is left as it was
  userbreak,       // the user's break ended the copy: the target is left as it was
};

// Streams the source to the target triangle by triangle, keeping each
// triangle's vertex order, writing those keep() accepts. Without keep() the
// bytes are copied as they are: the source must be a triangle file this run
// wrote, whose values reprint as the same text. The target is replaced only
// when complete (mode replace) or is a work file of one's own written in
// place; with keep() it is not written at all when no triangle is kept.
// userbreak (optional) is polled once a triangle read (once a block when the
// bytes are copied as they are); a true answer ends the copy unfinished.
copy_result copy_triangle_file(const std::string& source, const std::string& target,
                            const std::function<bool(const triangle&)>& keep = {},
                            fileio::write_mode mode = fileio::write_mode::replace,
                            std::string* failure = nullptr,
                            const std::function<bool()>& userbreak = {});

}  // namespace terrain
