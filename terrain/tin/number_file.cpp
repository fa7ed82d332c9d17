/*
 * Reads and writes the terrain model's plain-text number files. number_reader pulls
 * white-space-separated numbers from a chunk buffer, accepting what "%lf" accepts, and assembles
 * points, triangles and edges from them; record_reader instead takes one line at a time through
 * block_lines, checks it against a record_rule and turns the first bad line into a finished
 * message. Both convert through plain_decimal first, an exact path for short decimals, then
 * from_chars and strtod. text_writer buffers output and writes each real with six decimals through
 * put_fixed6. A hook set by set_file_open_hook can refuse any open, for reading or writing.
 */
#include "number_file.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace terrain {

namespace {

// One hook for the whole module, empty until set_file_open_hook installs one.
file_open_hook& open_hook() {
  static file_open_hook hook;
  return hook;
}

// Null, with errno set, when the file cannot be opened; the test hook's
// refusal reads as one the system gave.
std::FILE* open_file(const std::string& path, bool for_writing) {
  if (open_hook() && !open_hook()(path, for_writing)) {
    errno = EACCES;
    return nullptr;
  }
  // Binary modes, so each stored byte, line ends included, reaches the readers unchanged.
  return std::fopen(path.c_str(), for_writing ? "wb" : "rb");
}

// Reading and flushing granularity: number_reader's buffer holds one chunk plus kLongestNumber,
// and text_writer flushes once its buffer reaches a chunk.
constexpr std::size_t kChunk = 1 << 20;
// A number longer than this is not a survey value; it is read in pieces.
constexpr std::size_t kLongestNumber = 512;

bool is_space_char(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Writes v as "%lf" writes it (six decimals, the exact binary value rounded
// half to even) at out, which has room for kRealRoom characters, and gives the
// end. Survey values take the integer path; the rest goes through to_chars,
// which writes the same text more slowly.
constexpr std::size_t kRealRoom = 400;

char* put_fixed6(char* out, double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t field = bits & ((std::uint64_t{1} << 52) - 1);
  // |v| = mantissa * 2^shift exactly.
  const std::uint64_t mantissa = biased == 0 ? field : field | (std::uint64_t{1} << 52);
  // Subnormals have no hidden bit and the fixed shift -1074, so they fail the range test below and
  // go to to_chars.
  const int shift = biased == 0 ? -1074 : biased - 1075;
  if (biased != 0x7ff && shift > -120 && shift < 10) {
    // mantissa is below 2^53 and 10^6 below 2^20, so scaled stays under 2^73 and, shifted left by
    // at most 9, still fits 128 bits.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * 1000000u;
    unsigned __int128 units;  // |v| * 10^6 rounded to an integer
    if (shift >= 0) {
      units = scaled << shift;
    } else {
      const int s = -shift;
      units = scaled >> s;
      const unsigned __int128 rest = scaled & ((static_cast<unsigned __int128>(1) << s) - 1);
      const unsigned __int128 half = static_cast<unsigned __int128>(1) << (s - 1);
      // Half to even on the bits shifted out. Example 1.5: mantissa 3·2^51, shift -52, so units is
      // exactly 1500000 and the text "1.500000".
      if (rest > half || (rest == half && (units & 1))) ++units;
    }
    // When |v|·10^6 passes 2^64-1 (|v| above about 1.8e13) the value falls through to to_chars.
    if (units <= UINT64_MAX) {
      auto u = static_cast<std::uint64_t>(units);
      char text[32];
      char* p = text + sizeof text;
      // Digits are written backwards from the end: six decimals, the point, then at least one
      // integer digit, so 0.25 gives "0.250000".
      for (int i = 0; i < 6; ++i) {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
      }
      *--p = '.';
      do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
      } while (u != 0);
      // The sign comes from the sign bit, so -0.0 and negatives rounding to zero print
      // "-0.000000", as printf does.
      if (bits >> 63) *--p = '-';
      const std::size_t n = static_cast<std::size_t>(text + sizeof text - p);
      std::memcpy(out, p, n);
      return out + n;
    }
  }
  // kRealRoom covers the longest fixed text, the largest double's 309 integer digits with sign,
  // point and six decimals; infinities and NaNs also end here.
  return std::to_chars(out, out + kRealRoom, v, std::chars_format::fixed, 6).ptr;
}

// The usual form of a survey value, [-]digits[.digits] with at most 15
// digits, converted as N / 10^k: both exact doubles, so the one division
// rounds correctly and gives what strtod gives. Null for any other form.
// decimals receives k.
const char* plain_decimal(const char* p, const char* last, double& value, int& decimals) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const bool negative = p < last && *p == '-';
  if (negative) ++p;
  std::uint64_t n = 0;
  int digits = 0;
  decimals = 0;
  bool point = false;
  // Digits past 15 are still counted, so an overlong number is refused whole rather than cut
  // short; n is then discarded.
  for (; p < last; ++p) {
    if (*p >= '0' && *p <= '9') {
      n = n * 10 + static_cast<std::uint64_t>(*p - '0');
      ++digits;
      if (point) ++decimals;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // Refuses a lone sign or point and more than 15 digits, leading zeros included:
  // "0.0000000000000001" has 17.
  if (digits == 0 || digits > 15) return nullptr;
  // A following exponent, hex prefix or hex exponent means the number isn't plain; null leaves all
  // of it to the fuller converters instead of stopping after the digits.
  if (p < last && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X' || *p == 'p' || *p == 'P')) {
    return nullptr;
  }
  // Both operands are exact doubles, so there is one rounding: "12.340" gives 12340 / 1e3 = 12.34.
  const double v = static_cast<double>(n) / kPowers[decimals];
  // Negating after the division keeps a negative zero: "-0.0" gives -0.0, as strtod does.
  value = negative ? -v : v;
  return p;
}

const char* plain_decimal(const char* p, const char* last, double& value) {
  int decimals = 0;
  return plain_decimal(p, last, value, decimals);
}

}  // namespace

void set_file_open_hook(file_open_hook hook) { open_hook() = std::move(hook); }

std::FILE* open_for_reading(const std::string& path) { return open_file(path, false); }

// ---- number_reader ---------------------------------------------------------

bool number_reader::open(const std::string& path) {
  // Closing first lets one reader move to another file; after a short tail is moved to the front,
  // a full chunk still fits behind it.
  close();
  file_ = open_file(path, false);
  if (!file_) return false;
  buffer_.resize(kChunk + kLongestNumber);
  pos_ = len_ = 0;
  filedone_ = eof_ = false;
  return true;
}

void number_reader::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

// Goes back to the start and drops buffered text and end flags; a closed reader is left as it is.
void number_reader::rewind() {
  if (!file_) return;
  std::rewind(file_);
  pos_ = len_ = 0;
  filedone_ = eof_ = false;
}

// Moves the unread tail to the front, then appends what fread gives. Callers fill only with fewer
// than kLongestNumber bytes unread, so there is room; a zero-byte read marks the file done and
// later calls return false without reading.
bool number_reader::fill() {
  if (filedone_) return false;
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + pos_, len_ - pos_);
    len_ -= pos_;
    pos_ = 0;
  }
  const std::size_t got = std::fread(buffer_.data() + len_, 1, buffer_.size() - len_, file_);
  if (got == 0) {
    filedone_ = true;
    return false;
  }
  len_ += got;
  return true;
}

// True with pos_ on the next non-space character; false when only white space remains before the
// end.
bool number_reader::skip_space() {
  for (;;) {
    while (pos_ < len_ && is_space_char(buffer_[pos_])) ++pos_;
    if (pos_ < len_) return true;
    if (!fill()) return false;
  }
}

// converted says whether value was set; at_end can come with converted true when this number ends
// the file.
number_read_status number_reader::number(double& value, bool& converted) {
  converted = false;
  if (!skip_space()) {
    eof_ = true;
    return number_read_status::at_end;
  }
  // Keep a whole number in the buffer before converting it.
  while (len_ - pos_ < kLongestNumber && fill()) {
  }
  const char* first = buffer_.data() + pos_;
  const char* last = buffer_.data() + len_;
  const char* start = first;
  if (*start == '+') ++start;  // "%lf" takes a plus sign; from_chars does not
  double v = 0;
  // "+-5" is bad text: only one sign may lead.
  if (start != first && start < last && *start == '-') return number_read_status::bad_text;
  if (const char* end = plain_decimal(start, last, v)) {
    value = v;
    converted = true;
    pos_ = static_cast<std::size_t>(end - buffer_.data());
    if (pos_ == len_ && !fill()) eof_ = true;
    return eof_ ? number_read_status::at_end : number_read_status::complete;
  }
  // from_chars takes what plain_decimal refused: exponents, inf, nan and long digit strings.
  const auto [ptr, ec] = std::from_chars(start, last, v);
  if (ptr == start || (start != first && *start == '-')) {
    if (ptr == last) {  // a lone sign cut off by the end of the file
      // The sign is consumed and nothing converted, so the caller sees the end, not a fault.
      pos_ = len_;
      eof_ = true;
      return number_read_status::at_end;
    }
    // Other non-numeric text leaves the position on it, so it is reported rather than skipped.
    return number_read_status::bad_text;
  }
  // On a range error from_chars leaves v unchanged but moves ptr past the number, so strtod reads
  // exactly that text.
  if (ec == std::errc::result_out_of_range) {
    // Overflow gives the infinity, underflow the zero of that sign, as scanf.
    v = std::strtod(std::string(start, ptr).c_str(), nullptr);
  }
  value = v;
  converted = true;
  pos_ = static_cast<std::size_t>(ptr - buffer_.data());
  // The conversion looked at the character after the number: when there is
  // none, this read has met the end of the file.
  if (pos_ == len_ && !fill()) eof_ = true;
  return eof_ ? number_read_status::at_end : number_read_status::complete;
}

// Stops at the first number that does not complete; got receives how many were stored, fewer than
// n on a short or bad record.
number_read_status number_reader::read(double* out, int n, int* got) {
  int stored = 0;
  // Once the end was met, nothing more is read and the call answers at_end with none stored.
  number_read_status status = eof_ ? number_read_status::at_end : number_read_status::complete;
  for (int i = 0; i < n && status == number_read_status::complete; ++i) {
    bool converted = false;
    double v = 0;
    status = number(v, converted);
    if (converted) {
      out[i] = v;
      ++stored;
    }
  }
  // A record whose last number ends the file is whole all the same: a last
  // line without its line end is used. The next read meets the end.
  if (status == number_read_status::at_end && stored == n && n > 0) status = number_read_status::complete;
  if (got) *got = stored;
  return status;
}

number_read_status number_reader::read_points(point3* points, int count, int* got) {
  // Nine numbers at most, so count must not exceed 3.
  double v[9];
  int stored = 0;
  const number_read_status s = read(v, 3 * count, &stored);
  for (int i = 0; i < stored; ++i) {
    // Numbers fill points in x, y, z order: the fifth (i = 4) is the second point's y. A short
    // read changes only the coordinates stored.
    point3& p = points[i / 3];
    (i % 3 == 0 ? p.x : i % 3 == 1 ? p.y : p.z) = v[i];
  }
  if (got) *got = stored;
  return s;
}

number_read_status number_reader::read_point(point3& p, int* got) { return read_points(&p, 1, got); }

number_read_status number_reader::read_triangle(triangle& t) { return read_points(t.v, 3, nullptr); }

number_read_status number_reader::read_edge(edge& e) {
  // Starting from e's own ends lets coordinates a short read leaves unset keep their earlier
  // values.
  point3 ends[2] = {e.a, e.b};
  const number_read_status s = read_points(ends, 2, nullptr);
  e = {ends[0], ends[1]};
  return s;
}

// Copies the buffered unread text, then the rest of the file, chunk by chunk, asking userbreak
// before each; a break sets *broken and still answers true. False means not open or a read error.
bool number_reader::copy_rest(text_writer& out, const std::function<bool()>& userbreak,
                              bool* broken) {
  if (!file_) return false;
  for (;;) {
    if (userbreak && userbreak()) {
      if (broken) *broken = true;
      return true;
    }
    if (pos_ < len_) out.text(std::string_view(buffer_.data() + pos_, len_ - pos_));
    pos_ = len_ = 0;
    if (!fill()) break;
  }
  eof_ = true;
  return std::ferror(file_) == 0;
}

// ---- strict record files ----------------------------------------------------

bool block_lines::next(std::string_view& line) {
  // line views either the block or carry_, so it is valid only until the next call; carry_
  // assembles a line straddling two blocks.
  carry_.clear();
  for (;;) {
    if (pos_ < len_) {
      const char* start = block_.get() + pos_;
      const std::size_t have = len_ - pos_;
      if (const void* found = std::memchr(start, '\n', have)) {
        const auto n = static_cast<std::size_t>(static_cast<const char*>(found) - start);
        pos_ += n + 1;
        if (carry_.empty()) {
          line = {start, n};
        } else {
          carry_.append(start, n);
          line = carry_;
        }
        return true;
      }
      carry_.append(start, have);
      pos_ = len_;
    }
    if (done_) {
      if (carry_.empty()) return false;
      line = carry_;  // the last line, without its line end
      return true;
    }
    pos_ = 0;
    len_ = std::fread(block_.get(), 1, size_, file_);
    if (len_ == 0) {
      done_ = true;
      // A read error drops the partial line and ends reading; errno is kept, EIO when it is zero,
      // for record_reader's message.
      if (std::ferror(file_)) {
        failed_ = true;
        error_ = errno != 0 ? errno : EIO;
        carry_.clear();
        return false;
      }
    }
  }
}

// An empty line counts as blank.
bool blank_line(std::string_view line) {
  for (char c : line)
    if (!blank_char(c)) return false;
  return true;
}

// Three converters in turn, each over the whole field: "12.5" passes the first, "1e3" the second,
// "+5" only strtod, "1.5x" none.
bool number_field(std::string_view field, double& value) {
  if (field.empty()) return false;
  const char* first = field.data();
  const char* last = first + field.size();
  if (plain_decimal(first, last, value) == last) return true;
  // Other decimal forms, inf and nan convert here as strtod converts them;
  // any other form (a sign +, hexadecimal, a value out of range) goes to
  // strtod.
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec == std::errc() && ptr == last) return true;
  const std::string text(field);
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // Range errors are not checked: an overflowing field gives ±HUGE_VAL, which check_line then
  // reports as not finite.
  return end == text.c_str() + text.size();
}

// Whether number_reader::number would take the whole field, under the same sign rules and
// converters; an out-of-range value still counts, since from_chars moves past it.
bool number_reader_takes(std::string_view field) {
  const char* first = field.data();
  const char* last = first + field.size();
  const char* start = first < last && *first == '+' ? first + 1 : first;
  if (start != first && start < last && *start == '-') return false;
  double v = 0;
  if (const char* end = plain_decimal(start, last, v)) return end == last;
  return std::from_chars(start, last, v).ptr == last;
}

// Only count plain decimals separated by blanks, each within limit, and nothing else; decimals
// gets the most places among them, so "1.5 2.25 3" gives 2. On false, values may be partly
// written.
bool plain_record(std::string_view line, int count, double limit, double* values, int& decimals) {
  const char* p = line.data();
  const char* last = p + line.size();
  decimals = 0;
  for (int i = 0; i < count; ++i) {
    while (p < last && blank_char(*p)) ++p;
    int k = 0;
    const char* end = plain_decimal(p, last, values[i], k);
    // The number must end at a blank or at the end of the line.
    if (!end || (end < last && !blank_char(*end)) || std::fabs(values[i]) > limit) return false;
    decimals = std::max(decimals, k);
    p = end;
  }
  while (p < last && blank_char(*p)) ++p;
  return p == last;
}

// The first non-number field stops the scan and is reported; otherwise a wrong field count;
// otherwise the first non-finite or out-of-limit value. values needs room for rule.count; extra
// fields are counted, not stored.
line_check check_line(std::string_view line, const record_rule& rule, double* values) {
  line_check found;
  line_check range;  // the first number out of range
  const auto wanted = static_cast<std::size_t>(rule.count);
  const bool numbers = each_field(line, rule.separator, [&](std::string_view field) {
    double v = 0;
    if (!number_field(field, v)) {
      found.fault = field.empty() ? line_fault::empty_field : line_fault::not_a_number;
      found.field = field;
      return false;
    }
    // Only the first value out of range is kept, but scanning goes on, so a later bad field or
    // wrong count is reported instead.
    if (range.fault == line_fault::none) {
      if (!std::isfinite(v))
        range = {line_fault::not_finite, 0, field};
      else if (std::fabs(v) > rule.limit)
        range = {line_fault::beyond, 0, field};
    }
    if (found.fields < wanted) values[found.fields] = v;
    ++found.fields;
    return true;
  });
  if (!numbers) return found;
  if (found.fields != wanted) {
    found.fault = line_fault::count;
    return found;
  }
  // fields is copied so the count is there whatever the outcome; fault stays none for a good line.
  range.fields = found.fields;
  return range;
}

namespace {

// A field as a message quotes it.
std::string quoted(std::string_view field) {
  // Fields are cut to 40 characters, marked with "...", so a runaway line cannot flood the
  // message.
  std::string f(field.substr(0, 40));
  if (field.size() > 40) f += "...";
  return "\"" + f + "\"";
}

std::string count_of(std::size_t n) {
  return n == 1 ? "1 number" : std::to_string(n) + " numbers";
}

}  // namespace

std::string record_file_failure(const record_rule& rule, std::string_view doing,
                                const std::string& path, int error) {
  std::string what = rule.name;
  // Lowercasing the first letter lets the rule's name read inside the failure line.
  if (!what.empty()) what[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(what[0])));
  return fileio::failure_line(doing, what, path, error);
}

std::string line_fault_message(std::string_view what, long line, const line_check& check,
                             const record_rule& rule) {
  std::string text = std::string(what) + " line " + std::to_string(line) + " holds ";
  switch (check.fault) {
    case line_fault::none:
      return "";
    case line_fault::not_a_number:
      text += quoted(check.field) + ", which is not a number.";
      break;
    case line_fault::empty_field:
      text += "an empty field where a number belongs.";
      break;
    case line_fault::count:
      text += count_of(check.fields) + ", " + std::to_string(rule.count) + " expected.";
      break;
    case line_fault::not_finite:
      text += quoted(check.field) + ", which is not a finite number.";
      break;
    case line_fault::beyond:
      text += quoted(check.field) + ", beyond any survey's coordinates (more than 1e9 from 0).";
      break;
  }
  return text + "  Command terminates.";
}

bool record_reader::open(const std::string& path, const record_rule& rule, std::string what) {
  // Any open file is closed first; errno is saved at once, before other calls can change it.
  close();
  open_error_ = 0;
  file_ = open_file(path, false);
  if (!file_) {
    open_error_ = errno;
    return false;
  }
  // A MiB at a time, as these files were always read: the readers that load
  // a whole TIN were measured with it (a block of 64 KiB moved where the C
  // library puts the arrays loaded after it, and the overlay volumes' peak
  // memory by 7 %).
  lines_ = std::make_unique<block_lines>(file_, kChunk);
  rule_ = rule;
  // what names the file in messages; without one the rule's name does.
  what_ = what.empty() ? std::string(rule.name) : std::move(what);
  line_ = 0;
  fault_.clear();
  return true;
}

void record_reader::close() {
  lines_.reset();
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool record_reader::next(double* values) {
  // After a fault every call answers false at once, so fault_ keeps the first bad line's message.
  if (!file_ || !fault_.empty()) return false;
  std::string_view line;
  while (lines_->next(line)) {
    ++line_;
    // Blank lines are skipped but counted, so line_ matches the file's own numbering.
    if (blank_line(line)) continue;
    const line_check check = check_line(line, rule_, values);
    if (check.fault == line_fault::none) return true;
    fault_ = line_fault_message(what_, line_, check, rule_);
    return false;
  }
  // A plain end leaves fault_ empty; only a read error gives a message, so callers can tell the
  // two apart.
  if (lines_->failed())
    fault_ = what_ + " could not be read: " + fileio::error_text(lines_->error()) +
             ".  Command terminates.";
  return false;
}

// ---- text_writer -----------------------------------------------------------

bool text_writer::start(const std::string& path, fileio::write_mode mode) {
  // Starting over throws away what the writer held, file in progress and buffered text alike.
  file_.discard();
  buffer_.clear();
  // The test hook can refuse writing as it refuses reading; no errno is set here.
  if (open_hook() && !open_hook()(path, true)) return false;
  return file_.open(path, mode);
}

// Buffered text is written first; the answer is the commit's, or false when nothing was open.
bool text_writer::close(const std::function<bool()>& userbreak) {
  if (!file_.is_open()) return false;
  flush();
  return file_.commit(userbreak);
}

void text_writer::flush() {
  // Without an open file the buffer is still cleared, so text given to a closed writer is lost.
  if (file_.is_open() && !buffer_.empty()) file_.write(buffer_);
  buffer_.clear();
}

std::string text_writer::failure(const std::string& named_as) const {
  return (named_as.empty() ? file_.path() : named_as) + ": " + file_.reason();
}

std::string write_failed_alert(std::string_view what, const std::string& failure) {
  return "Could not write " + std::string(what) + " " + failure + ".  Command terminates.\n";
}

void text_writer::text(std::string_view s) {
  // Flushing only once a chunk has built up keeps writes large; the buffer may pass kChunk by one
  // append.
  buffer_.append(s);
  if (buffer_.size() >= kChunk) flush();
}

void text_writer::reals(const double* v, int n) {
  // Room for nine values of up to kRealRoom characters plus a separator each, so n must not exceed
  // 9.
  char line[9 * (kRealRoom + 1)];
  char* p = line;
  // One space between values and a line end after the last; n of 0 writes nothing.
  for (int i = 0; i < n; ++i) {
    p = put_fixed6(p, v[i]);
    *p++ = i + 1 < n ? ' ' : '\n';
  }
  buffer_.append(line, p);
  if (buffer_.size() >= kChunk) flush();
}

void text_writer::tri(std::string_view a, std::string_view b, std::string_view c) {
  const std::size_t at = buffer_.size();
  // The buffer grows once by the exact size; the texts, two spaces and the line end are then
  // copied in place.
  buffer_.resize(at + a.size() + b.size() + c.size() + 3);
  char* p = buffer_.data() + at;
  std::memcpy(p, a.data(), a.size());
  p += a.size();
  *p++ = ' ';
  std::memcpy(p, b.data(), b.size());
  p += b.size();
  *p++ = ' ';
  std::memcpy(p, c.data(), c.size());
  p += c.size();
  *p = '\n';
  if (buffer_.size() >= kChunk) flush();
}

// Three reals with single spaces and no line end; out needs room for 3 * kRealRoom + 2 characters.
char* put_point_text(char* out, const point3& p) {
  out = put_fixed6(out, p.x);
  *out++ = ' ';
  out = put_fixed6(out, p.y);
  *out++ = ' ';
  return put_fixed6(out, p.z);
}

void text_writer::real(double v) {
  char text[kRealRoom];
  buffer_.append(text, put_fixed6(text, v));
  if (buffer_.size() >= kChunk) flush();
}

void text_writer::point(const point3& p) {
  const double v[3] = {p.x, p.y, p.z};
  reals(v, 3);
}

void text_writer::tri(const triangle& t) {
  const double v[9] = {t.v[0].x, t.v[0].y, t.v[0].z, t.v[1].x, t.v[1].y,
                       t.v[1].z, t.v[2].x, t.v[2].y, t.v[2].z};
  reals(v, 9);
}

std::string format_lf(double v) {
  char text[kRealRoom];
  return std::string(text, put_fixed6(text, v));
}

// v as a six-decimal file holds it: 0.1234567 comes back as 0.123457; strtod takes over when
// from_chars refuses the text.
double through_lf(double v) {
  char text[kRealRoom];
  const char* end = put_fixed6(text, v);
  double back = 0;
  if (std::from_chars(text, end, back).ec != std::errc()) return text_to_real(std::string(static_cast<const char*>(text), end));
  return back;
}

// No check is made: text without a number gives 0.
double text_to_real(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// A failure, such as a missing file, is ignored.
void remove_file(const std::string& path) { std::remove(path.c_str()); }

// The path is copied before closing; a fresh writer then opens it and closes with nothing written.
void give_up_emptied(text_writer& out) {
  const std::string path = out.path();
  out.close();
  text_writer emptied;
  if (emptied.open(path)) emptied.close();
}

}  // namespace terrain
