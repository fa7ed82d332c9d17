#include "record_check.h"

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
  if (f.size() < 4 || f.size() > 5) return false;
  double v = 0;
  if (!number_field(f[0], v) || v != std::floor(v) || f[0].find('.') != std::string_view::npos)
    return false;
  for (size_t k = 1; k < 4; ++k)
    if (!number_field(f[k], v)) return false;
  return f.size() == 5 || line.find(',') != std::string_view::npos;
}

}  // namespace

std::string check_records(std::string_view text, const record_rule& rule) {
  const bool points = rule.count == 3 && rule.separator == ' ';
  std::vector<double> values(static_cast<size_t>(rule.count));
  size_t pos = 0;
  long number = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? text.npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    ++number;
    if (blank_line(line)) continue;
    const line_check check = check_line(line, rule, values.data());
    if (check.fault == line_fault::none) continue;
    const bool shape = check.fault == line_fault::not_a_number ||
                       check.fault == line_fault::empty_field || check.fault == line_fault::count;
    if (points && shape && point_export(line))
      return std::string(rule.name) + " line " + std::to_string(number) +
             " holds a PNEZD or PENZD record (point number, coordinates, description); a point "
             "file holds easting, northing and elevation, three numbers per line.  Command "
             "terminates.";
    return line_fault_message(rule.name, number, check, rule);
  }
  return "";
}

bool read_whole_file(const std::string& path, std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char block[1 << 16];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, n);
  std::fclose(f);
  return true;
}

std::string check_record_file(const std::string& path, const record_rule& rule) {
  std::string text;
  if (!read_whole_file(path, text)) return "";
  return check_records(text, rule);
}

int fault_dimension(const std::string& dimfaults) {
  const double d = std::atof(dimfaults.c_str());
  return d >= 2 && d < 3 ? 2 : 3;
}

}  // namespace terrain
