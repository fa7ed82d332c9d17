// Strict reading of the terrain model's number files: one record per line,
// each a fixed count of finite numbers within a survey's range. A file is
// checked whole before a command uses it, so a short line cannot shift every
// later number into the wrong field, and a typo cannot end the reading
// early without a word.
#pragma once

#include <string>
#include <string_view>

#include "large_array.h"
#include "number_file.h"
#include "records.h"

namespace terrain {

// Empty when every line is blank or one record; else the message that
// names the first bad line ("Point file line 5 holds 2 numbers, 3
// expected.  Command terminates."). CR LF line ends and a last line without
// its line end are accepted.
std::string check_records(std::string_view text, const record_rule& rule);

// The same for a file. Empty also when the file cannot be opened or read;
// unreadable (optional) then receives the line that names the file and says
// why ("Cannot open fault line file site.flt: No such file or directory.")
// and is emptied otherwise.
std::string check_record_file(const std::string& path, const record_rule& rule,
                              std::string* unreadable = nullptr);


// A point file read once, through one block: every line checked as
// check_records checks it, and the records kept.
struct point_records {
  large_vector<point3> points;  // every record, in file order
  point3 lowest, highest;       // the least and greatest x, y and z of them
  // Every value is what its "%lf" text reads back as (a plain decimal of at
  // most six decimals), so the sort's printed values are the values read.
  bool as_printed = true;
  // Some x, y or z is a negative zero (equal to zero, printed otherwise).
  bool negative_zero = false;
  // A field the number reader stops inside (number_reader_takes): text to
  // it, so the points are not numbers.
  bool number_text = false;
  std::string fault;  // the first bad line's message; empty when none

  // The file read: its path and what identified it then (device, file
  // number, size, times of change), so a later step can tell whether the
  // file on disk is still the one read.
  std::string path;
  struct stamp_type {
    unsigned long long device = 0, inode = 0;
    long long size = -1, modified_s = 0, modified_ns = 0, changed_s = 0, changed_ns = 0;
    bool operator==(const stamp_type&) const = default;
  } stamp;
};

// Reads the point file into out; false when it cannot be opened. At a bad
// line the reading stops with its message in out.fault, which names the file
// by its path as given ("Point file jobs/site.dat line 4 holds ...").
bool read_point_records(const std::string& path, point_records& out);

// The records were read from the file at path, and it has not changed since.
bool records_still_current(const point_records& records, const std::string& path);

inline const record_rule kPointRecords{"Point file", 3};
inline const record_rule kBoundaryRecords{"Boundary file", 6};
inline record_rule fault_records(int dimensions) {
  return {"Fault line file", dimensions == 2 ? 4 : 6};
}

// The fault records' dimension from the setting dimfaults, read as a number
// and truncated: 2 (plan pairs) or 3. Every value but those from 2 up to 3
// means 3, nan and values beyond any integer's range included.
int fault_dimension(const std::string& dimfaults);

}  // namespace terrain
