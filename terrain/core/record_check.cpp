/*
 * Checks number files line by line and reads the point file into point_records. check_records and
 * check_record_file both run first_bad_line over a line source (text_lines over a string,
 * block_lines over an open file), which stops at the first line whose line_message is not empty.
 * read_point_records makes one pass that checks each line and keeps its values, the bounding box,
 * flags about how the values were written and a stamp from fstat. records_still_current compares
 * that stamp with a fresh stat, so a caller can reuse the records while the file is unchanged.
 */
#include "record_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace terrain {

namespace {

// A record of the suite's point exports: a whole point number, three
// coordinates and perhaps a description.
bool point_export(std::string_view line) {
  std::vector<std::string_view> f;
  each_field(line, line.find(',') != std::string_view::npos ? ',' : ' ', [&](std::string_view field) {
    f.push_back(field);
    return true;
  });
  // Only four fields (number and three coordinates) or five (with a description) can be an export
  // record.
  if (f.size() < 4 || f.size() > 5) return false;
  double v = 0;
  // The first field must be a whole number written without a point: "12" passes, "12.0" does not,
  // though it equals its floor.
  if (!number_field(f[0], v) || v != std::floor(v) || f[0].find('.') != std::string_view::npos)
    return false;
  for (size_t k = 1; k < 4; ++k)
    if (!number_field(f[k], v)) return false;
  // Four space-separated fields are rejected, since that count alone cannot tell an export from
  // four numbers; comma-separated lines pass with four or five fields.
  return f.size() == 5 || line.find(',') != std::string_view::npos;
}

// The message for one line (number from 1), empty when it is blank or one
// record; values (room for rule.count numbers) then holds the record's. what:
// the file as the message names it.
std::string line_message(std::string_view line, long number, const record_rule& rule,
                        std::string_view what, double* values, line_check& check) {
  // check is reset first so a blank line carries no fault from an earlier line.
  check = {};
  if (blank_line(line)) return "";
  check = check_line(line, rule, values);
  if (check.fault == line_fault::none) return "";
  // The export hint applies only to space-separated three-number rules and only to faults of shape
  // (not a number, empty field, wrong count), never to range or finiteness faults.
  const bool points = rule.count == 3 && rule.separator == ' ';
  const bool shape = check.fault == line_fault::not_a_number ||
                     check.fault == line_fault::empty_field || check.fault == line_fault::count;
  if (points && shape && point_export(line))
    return std::string(what) + " line " + std::to_string(number) +
           " holds a PNEZD or PENZD record (point number, coordinates, description); a point "
           "file holds easting, northing and elevation, three numbers per line.  Command "
           "terminates.";
  return line_fault_message(what, number, check, rule);
}

// -0.0 == 0 holds, so only the sign bit tells a negative zero from 0.
bool negative_zero(double v) { return v == 0 && std::signbit(v); }

// Device and inode name the file; size and both modification and status-change times to the
// nanosecond catch a rewrite in place.
point_records::stamp_type stamp_of(const struct stat& st) {
  return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
          static_cast<long long>(st.st_size),      static_cast<long long>(st.st_mtim.tv_sec),
          static_cast<long long>(st.st_mtim.tv_nsec), static_cast<long long>(st.st_ctim.tv_sec),
          static_cast<long long>(st.st_ctim.tv_nsec)};
}

}  // namespace

namespace {

// The first bad line's message among the lines, empty when none.
template <class Lines>
std::string first_bad_line(Lines& lines, const record_rule& rule) {
  // One buffer of rule.count values is reused for every line.
  std::vector<double> values(static_cast<size_t>(rule.count));
  line_check check;
  std::string_view line;
  // Every line is counted, blank ones too, so messages match the line numbers an editor shows.
  long number = 0;
  while (lines.next(line)) {
    std::string message = line_message(line, ++number, rule, rule.name, values.data(), check);
    if (!message.empty()) return message;
  }
  return "";
}

}  // namespace

std::string check_records(std::string_view text, const record_rule& rule) {
  text_lines lines(text);
  return first_bad_line(lines, rule);
}

std::string check_record_file(const std::string& path, const record_rule& rule,
                              std::string* unreadable) {
  // Cleared first so a message left from an earlier call is not taken for a failure of this one.
  if (unreadable) unreadable->clear();
  std::FILE* f = open_for_reading(path);
  if (!f) {
    // An unopened file has no bad line, so the result is empty; only unreadable tells this case
    // apart.
    if (unreadable) *unreadable = record_file_failure(rule, "open", path, errno);
    return "";
  }
  block_lines lines(f);
  std::string message = first_bad_line(lines, rule);
  // After a read error the message covers only the lines read before it.
  if (lines.failed() && unreadable)
    *unreadable = record_file_failure(rule, "read", path, lines.error());
  std::fclose(f);
  return message;
}

bool read_point_records(const std::string& path, point_records& out) {
  // Reset so a reused out keeps no points, flags, fault or stamp of a previous file.
  out = point_records{};
  std::FILE* f = open_for_reading(path);
  if (!f) return false;
  // Room for as many records as the file could hold ("0 0 0\n" is the
  // shortest): only what is filled takes memory.
  out.path = path;
  struct stat st {};
  if (::fstat(::fileno(f), &st) == 0) {
    out.stamp = stamp_of(st);
    // For example a 600-byte file reserves 600 / 6 + 4 = 104 records.
    if (st.st_size > 0) out.points.reserve(static_cast<std::size_t>(st.st_size) / 6 + 4);
  }
  const record_rule& rule = kPointRecords;
  const std::string what = std::string(rule.name) + " " + path;
  block_lines lines(f);
  std::string_view line;
  long number = 0;
  double v[3];
  line_check check;
  while (lines.next(line)) {
    ++number;
    int decimals = 0;
    // More than six decimals cannot come back unchanged from "%lf" printing, so as_printed is
    // cleared.
    if (plain_record(line, 3, rule.limit, v, decimals)) {
      if (decimals > 6) out.as_printed = false;
    } else {
      // Lines the plain reading refuses get the full check; a message stops the reading and names
      // the file by its path.
      out.fault = line_message(line, number, rule, what, v, check);
      if (!out.fault.empty()) break;
      // Here line_message has filled v through check_line, so the point below takes the values it
      // read; blank lines add no point.
      if (check.fault != line_fault::none || blank_line(line)) continue;
      // Any other form of number: the sort prints the values as the general
      // case does.
      out.as_printed = false;
      each_field(line, ' ', [&](std::string_view field) {
        if (!number_reader_takes(field)) out.number_text = true;
        return true;
      });
    }
    const point3 p{v[0], v[1], v[2]};
    if (negative_zero(p.x) || negative_zero(p.y) || negative_zero(p.z)) out.negative_zero = true;
    // The first point sets both corners, so the box never includes a starting zero.
    if (out.points.empty()) {
      out.lowest = out.highest = p;
    } else {
      out.lowest = {std::min(out.lowest.x, p.x), std::min(out.lowest.y, p.y), std::min(out.lowest.z, p.z)};
      out.highest = {std::max(out.highest.x, p.x), std::max(out.highest.y, p.y),
                     std::max(out.highest.z, p.z)};
    }
    out.points.push_back(p);
  }
  std::fclose(f);
  return true;
}

bool records_still_current(const point_records& records, const std::string& path) {
  struct stat st {};
  // size stays -1 when fstat failed and path stays empty after a failed open, so such records
  // never count as current.
  return !records.path.empty() && records.path == path && records.stamp.size >= 0 &&
         ::stat(path.c_str(), &st) == 0 && stamp_of(st) == records.stamp;
}

int fault_dimension(const std::string& dimfaults) {
  // atof gives 0 for text that is not a number, which means 3; nan fails both comparisons and
  // means 3 too; 2.9 gives 2.
  const double d = std::atof(dimfaults.c_str());
  return d >= 2 && d < 3 ? 2 : 3;
}

}  // namespace terrain
