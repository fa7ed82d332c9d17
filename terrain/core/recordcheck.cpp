/*
 * Checks a whole text of records in one pass and returns the message for its first bad line.
 * checkrecordfile reads the file into one string and hands it to checkrecords, which splits lines
 * at "\n", skips blank ones, splits each into fields with fieldsof and converts them with
 * numberof. Conversion, count, finiteness and the rule's limit are checked in that order. For
 * space-separated three-number rules, a line shaped like a point export gets its own message
 * instead of the plain fault.
 */
#include "recordcheck.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace terrain {

namespace {

// '\n' is absent because lines are already split at it; '\r' counts so CR LF files check as LF
// files do.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The fields of a line: split at white space, or at commas with white
// space around each field dropped.
void fieldsof(std::string_view line, char separator, std::vector<std::string_view>& out) {
  out.clear();
  // Space mode collapses runs of blanks and never yields an empty field; comma mode yields one
  // field per comma, so "1,,3" has an empty middle field and a trailing comma an empty last one.
  if (separator == ' ') {
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && blank(line[i])) ++i;
      size_t b = i;
      while (i < line.size() && !blank(line[i])) ++i;
      if (i > b) out.push_back(line.substr(b, i - b));
    }
    return;
  }
  size_t b = 0;
  while (true) {
    size_t e = line.find(separator, b);
    std::string_view f = line.substr(b, e == std::string_view::npos ? line.npos : e - b);
    while (!f.empty() && blank(f.front())) f.remove_prefix(1);
    while (!f.empty() && blank(f.back())) f.remove_suffix(1);
    out.push_back(f);
    if (e == std::string_view::npos) break;
    b = e + 1;
  }
}

// The number a field is written as, whole; false for anything else.
bool numberof(std::string_view field, double& v) {
  if (field.empty()) return false;
  // Decimal numbers, inf and nan convert here as strtod converts them; any
  // other form (a sign +, hexadecimal, a value out of range) goes to strtod.
  const char* last = field.data() + field.size();
  // from_chars counts only when it consumes the whole field.
  const auto [ptr, ec] = std::from_chars(field.data(), last, v);
  if (ec == std::errc() && ptr == last) return true;
  // strtod needs a terminated string, hence the copy.
  std::string text(field);
  char* end = nullptr;
  v = std::strtod(text.c_str(), &end);
  // Only a field read to its end is a number: "12x" fails.
  return end == text.c_str() + text.size();
}

// A field as a message quotes it.
std::string quoted(std::string_view field) {
  // Long fields are cut to 40 characters so the message stays one readable line.
  std::string f(field.substr(0, 40));
  if (field.size() > 40) f += "...";
  return "\"" + f + "\"";
}

std::string countof(size_t n) { return n == 1 ? "1 number" : std::to_string(n) + " numbers"; }

// A record of the suite's point exports: a whole point number, three
// coordinates and perhaps a description.
bool pointexport(std::string_view line) {
  std::vector<std::string_view> f;
  fieldsof(line, line.find(',') != std::string_view::npos ? ',' : ' ', f);
  if (f.size() < 4 || f.size() > 5) return false;
  double v = 0;
  if (!numberof(f[0], v) || v != std::floor(v) || f[0].find('.') != std::string_view::npos)
    return false;
  for (size_t k = 1; k < 4; ++k)
    if (!numberof(f[k], v)) return false;
  return f.size() == 5 || line.find(',') != std::string_view::npos;
}

}  // namespace

std::string checkrecords(std::string_view text, const RecordRule& rule) {
  const std::string terminates = "  Command terminates.";
  const std::string pnezd =
      " holds a PNEZD or PENZD record (point number, coordinates, description); a point file "
      "holds easting, northing and elevation, three numbers per line." + terminates;
  // number counts every line, blank ones included, matching an editor's line numbers.
  size_t pos = 0, number = 0;
  std::vector<std::string_view> fields;
  std::vector<double> values;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? text.npos : end - pos);
    // A last line without "\n" is still taken; a trailing "\n" adds no empty line, since pos then
    // equals text.size().
    pos = end == std::string_view::npos ? text.size() : end + 1;
    ++number;
    bool empty = true;
    for (char c : line) empty = empty && blank(c);
    if (empty) continue;
    const std::string at = std::string(rule.name) + " line " + std::to_string(number);
    const bool points = rule.count == 3 && rule.separator == ' ';
    fieldsof(line, rule.separator, fields);
    values.clear();
    double v = 0;
    // The first field that is not a number ends the check before the count is compared: "1 x"
    // reports "x", not the count.
    for (std::string_view f : fields) {
      if (numberof(f, v)) {
        values.push_back(v);
        continue;
      }
      // The export hint comes before the plain message: "12,100.5,200.25,10,TREE" is one field
      // that is no number, and pointexport sees five comma fields.
      if (points && pointexport(line)) return at + pnezd;
      if (f.empty())
        return at + " holds an empty field where a number belongs." + terminates;
      return at + " holds " + quoted(f) + ", which is not a number." + terminates;
    }
    if (fields.size() != static_cast<size_t>(rule.count)) {
      if (points && pointexport(line)) return at + pnezd;
      return at + " holds " + countof(fields.size()) + ", " + std::to_string(rule.count) +
             " expected." + terminates;
    }
    // inf and nan pass numberof, so they are caught only here, after the count: "inf 1" under a
    // three-number rule reports the count.
    for (size_t k = 0; k < fields.size(); ++k) {
      const std::string_view f = fields[k];
      v = values[k];
      if (!std::isfinite(v))
        return at + " holds " + quoted(f) + ", which is not a finite number." + terminates;
      if (std::fabs(v) > rule.limit)
        return at + " holds " + quoted(f) +
               ", beyond any survey's coordinates (more than 1e9 from 0)." + terminates;
    }
  }
  return "";
}

std::string checkrecordfile(const std::string& path, const RecordRule& rule) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  // A file that cannot be opened gives no message, as an empty text would.
  if (!f) return "";
  std::string text;
  char block[1 << 16];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, n);
  std::fclose(f);
  return checkrecords(text, rule);
}

}  // namespace terrain
