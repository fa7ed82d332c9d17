// Strict reading of the terrain model's number files: one record per line,
// each a fixed count of finite numbers within a survey's range. A file is
// checked whole before a command uses it, so a short line cannot shift every
// later number into the wrong field, and a typo cannot end the reading
// early without a word.
#pragma once

#include <string>
#include <string_view>

#include "number_file.h"

namespace terrain {

// Empty when every line is blank or one record; else the message that
// names the first bad line ("Point file line 5 holds 2 numbers, 3
// expected.  Command terminates."). CR LF line ends and a last line without
// its line end are accepted.
std::string check_records(std::string_view text, const record_rule& rule);

// The same for a file; empty also when the file cannot be opened (the
// command's own open reports that).
std::string check_record_file(const std::string& path, const record_rule& rule);

// The bytes of a whole file; false when it cannot be opened.
bool read_whole_file(const std::string& path, std::string& text);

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
