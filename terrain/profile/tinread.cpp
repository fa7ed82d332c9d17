// Reading triangle files and TIN edge files into the profile stores.
//
// Both are text of numbers with free white space: nine a record in a triangle
// file (x1 y1 z1 x2 y2 z2 x3 y3 z3), six in an edge file (x1 y1 z1 x2 y2 z2).
// A record is used only when its read ended before the end of the file, so a
// last record that no line end follows is not used.
#include <algorithm>
#include <charconv>
#include <string>

#include "profile.h"

namespace profile {

namespace {

bool plainreading = false;

enum class record { used, end, bad };

// One record with the C library's "%lf" conversions: used when every number
// converted and the read ended before the end of the file.
record scanrecord(std::FILE* f, int fields, double* v) {
  int n;
  if (fields == 9)
    n = std::fscanf(f, "%lf%lf%lf%lf%lf%lf%lf%lf%lf", &v[0], &v[1], &v[2], &v[3], &v[4],
                    &v[5], &v[6], &v[7], &v[8]);
  else
    n = std::fscanf(f, "%lf%lf%lf%lf%lf%lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
  if (std::feof(f)) return record::end;
  return n == fields ? record::used : record::bad;
}

bool space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// Reads the records of a whole file. Plain decimal numbers (sign, digits,
// point, exponent) followed by white space or the end of the file are
// converted here, which is what "%lf" makes of them; at the first record
// holding anything else (inf, nan, hex, a number run into text, a value out
// of range) the file is repositioned at that record and read on with "%lf".
class recordreader {
 public:
  explicit recordreader(std::FILE* f) : f_(f) {
    std::rewind(f_);
    if (plainreading) {
      slow_ = true;
      return;
    }
    char chunk[1 << 16];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f_)) > 0) text_.append(chunk, n);
    if (std::ferror(f_)) slow_ = true;
    std::rewind(f_);
  }

  record next(int fields, double* v) {
    if (slow_) return scanrecord(f_, fields, v);
    size_t start = pos_;
    const size_t size = text_.size();
    for (int k = 0; k < fields; ++k) {
      while (pos_ < size && space(text_[pos_])) ++pos_;
      if (pos_ == size) return record::end;
      size_t end = plainnumber(pos_);
      const char* first = text_.data() + pos_;
      if (first[0] == '+') ++first;
      std::from_chars_result r{};
      if (end != 0) r = std::from_chars(first, text_.data() + end, v[k]);
      if (end == 0 || (end < size && !space(text_[end])) || r.ec != std::errc() ||
          r.ptr != text_.data() + end) {
        slow_ = true;
        std::fseek(f_, static_cast<long>(start), SEEK_SET);
        return scanrecord(f_, fields, v);
      }
      pos_ = end;
      // A number that ends at the end of the file: the read met the end.
      if (pos_ == size) return record::end;
    }
    return record::used;
  }

 private:
  // End of a plain decimal number starting at i, or 0 when there is none.
  size_t plainnumber(size_t i) const {
    const size_t size = text_.size();
    if (i < size && (text_[i] == '+' || text_[i] == '-')) ++i;
    size_t digits = 0;
    while (i < size && digit(text_[i])) ++i, ++digits;
    if (i < size && text_[i] == '.') {
      ++i;
      while (i < size && digit(text_[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < size && (text_[i] == 'e' || text_[i] == 'E')) {
      ++i;
      if (i < size && (text_[i] == '+' || text_[i] == '-')) ++i;
      size_t exp = 0;
      while (i < size && digit(text_[i])) ++i, ++exp;
      if (exp == 0) return 0;
    }
    return i;
  }

  std::FILE* f_;
  std::string text_;
  size_t pos_ = 0;
  bool slow_ = false;
};

// Calls use(values) for each record used; stops at the end of the file or at
// the first record that does not convert in full. attempts: the reads made,
// the one that met the end of the file included. Leaves the file rewound.
template <class F>
readresult eachrecord(std::FILE* f, int fields, long& attempts, F use) {
  recordreader in(f);
  double v[9];
  readresult r;
  attempts = 0;
  for (;;) {
    ++attempts;
    record got = in.next(fields, v);
    if (got == record::end) break;
    if (got == record::bad) {
      r.ok = false;
      r.badrecord = attempts;
      break;
    }
    use(v);
  }
  std::rewind(f);
  return r;
}

}  // namespace

void setplainreading(bool on) { plainreading = on; }

readresult countrecords(std::FILE* f, int fields, long& count) {
  // 1 + every read attempted, the one that meets the end of the file
  // included: N records with line ends give N + 2.
  long attempts = 0;
  readresult r = eachrecord(f, fields, attempts, [](const double*) {});
  count = 1 + attempts;
  return r;
}

readresult readtriangles(std::FILE* f, tinstore& tin) {
  tin.triangles.clear();
  tin.largestx = 0;
  // One pass: the count of the read attempts comes with the records.
  long attempts = 0;
  readresult r = eachrecord(f, 9, attempts, [&](const double* v) {
    tin.triangles.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]});
    tin.largestx = std::max({tin.largestx, v[0], v[3], v[6]});
  });
  tin.counted = 1 + attempts;
  if (!r.ok) tin.triangles.clear();
  return r;
}

namespace {

// The edges of one triangle record (x1 y1 z1 x2 y2 z2 x3 y3 z3): each is
// looked up among those stored before this record, then the new ones are
// appended in the order P1P2, P2P3, P3P1, start vertex first. The first
// record's three are stored without a lookup.
void addtriangle(edgestore& edges, const double* v, bool first) {
  edge e[3] = {{v[0], v[1], v[2], v[3], v[4], v[5]},
               {v[3], v[4], v[5], v[6], v[7], v[8]},
               {v[6], v[7], v[8], v[0], v[1], v[2]}};
  bool known[3] = {false, false, false};
  if (!first)
    for (int i = 0; i < 3; ++i) known[i] = edges.contains(e[i]);
  for (int i = 0; i < 3; ++i)
    if (!known[i]) edges.append(e[i]);
}

}  // namespace

readresult buildedges(const profilehost& host, std::FILE* f, edgestore& edges) {
  host.print("\nReading TIN ....");
  bool first = true;
  long attempts = 0;
  readresult r = eachrecord(f, 9, attempts, [&](const double* v) {
    addtriangle(edges, v, first);
    first = false;
  });
  if (r.ok) host.print(".... Done!");
  return r;
}

void buildedges(const profilehost& host, const tinstore& tin, edgestore& edges) {
  host.print("\nReading TIN ....");
  edges.reserve(3 * tin.triangles.size());
  bool first = true;
  for (const triangle& t : tin.triangles) {
    const double v[9] = {t.x1, t.y1, t.z1, t.x2, t.y2, t.z2, t.x3, t.y3, t.z3};
    addtriangle(edges, v, first);
    first = false;
  }
  host.print(".... Done!");
}

readresult readedgefile(std::FILE* f, edgestore& edges) {
  long attempts = 0;
  return eachrecord(f, 6, attempts, [&](const double* v) {
    edges.addunique({v[0], v[1], v[2], v[3], v[4], v[5]});
  });
}

std::string badtextmessage(const char* what, long record) {
  return "\nThe " + std::string(what) + " holds text that is not numbers at record " +
         std::to_string(record) + ". Command Terminates.";
}

}  // namespace profile
