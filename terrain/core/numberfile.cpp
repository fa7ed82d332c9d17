/*
 * Reads whitespace-separated numbers from a file through a chunked buffer, and writes points and
 * triangles as fixed six-decimal text. Every open goes through an optional hook that can refuse a
 * path. NumberReader keeps a window of the file in buffer_ and refills it by sliding the unread
 * tail to the front. Before each conversion it tops the window up to kLongestNumber characters, so
 * a number up to that length is converted whole. The point, triangle and edge reads are built on
 * number and stop at the first status other than complete. TextWriter collects text and writes it
 * once the buffer reaches kChunk, and on close.
 */
#include "numberfile.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace terrain {

namespace {

FileOpenHook& openhook() {
  static FileOpenHook hook;
  return hook;
}

std::FILE* openfile(const std::string& path, bool forwriting) {
  // A set hook that answers false refuses the open, and the caller sees the same nullptr as when
  // fopen fails.
  if (openhook() && !openhook()(path, forwriting)) return nullptr;
  return std::fopen(path.c_str(), forwriting ? "wb" : "rb");
}

constexpr std::size_t kChunk = 1 << 20;
// A number longer than this is not a survey value; it is read in pieces.
constexpr std::size_t kLongestNumber = 512;

bool isspacechar(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

void setfileopenhook(FileOpenHook hook) { openhook() = std::move(hook); }

// ---- NumberReader ---------------------------------------------------------

bool NumberReader::open(const std::string& path) {
  close();
  file_ = openfile(path, false);
  if (!file_) return false;
  // The kLongestNumber bytes beyond one chunk leave room to keep a number's tail while a fresh
  // chunk is appended.
  buffer_.resize(kChunk + kLongestNumber);
  pos_ = len_ = 0;
  filedone_ = eof_ = false;
  return true;
}

void NumberReader::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void NumberReader::rewind() {
  if (!file_) return;
  std::rewind(file_);
  pos_ = len_ = 0;
  filedone_ = eof_ = false;
}

bool NumberReader::fill() {
  if (filedone_) return false;
  // Slides the unread tail to the front so fread appends after it; pos_ 900 and len_ 1000 leave
  // 100 bytes at offset 0.
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + pos_, len_ - pos_);
    len_ -= pos_;
    pos_ = 0;
  }
  const std::size_t got = std::fread(buffer_.data() + len_, 1, buffer_.size() - len_, file_);
  // A read of zero bytes marks the file done, so later calls to fill return false at once until
  // open or rewind.
  if (got == 0) {
    filedone_ = true;
    return false;
  }
  len_ += got;
  return true;
}

bool NumberReader::skipspace() {
  for (;;) {
    while (pos_ < len_ && isspacechar(buffer_[pos_])) ++pos_;
    if (pos_ < len_) return true;
    if (!fill()) return false;
  }
}

ReadStatus NumberReader::number(double& value, bool& converted) {
  converted = false;
  if (!skipspace()) {
    eof_ = true;
    return ReadStatus::atend;
  }
  // Keep a whole number in the buffer before converting it.
  while (len_ - pos_ < kLongestNumber && fill()) {
  }
  const char* first = buffer_.data() + pos_;
  const char* last = buffer_.data() + len_;
  const char* start = first;
  if (*start == '+') ++start;  // "%lf" takes a plus sign; from_chars does not
  double v = 0;
  const auto [ptr, ec] = std::from_chars(start, last, v);
  // No digits converted, or a minus after an accepted plus such as "+-3", counts as text rather
  // than a number.
  if (ptr == start || (start != first && *start == '-')) {
    if (ptr == last) {  // a lone sign cut off by the end of the file
      pos_ = len_;
      eof_ = true;
      return ReadStatus::atend;
    }
    return ReadStatus::badtext;
  }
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
  return eof_ ? ReadStatus::atend : ReadStatus::complete;
}

ReadStatus NumberReader::read(double* out, int n, int* got) {
  int stored = 0;
  // A reader that has already met the end returns atend at once and stores nothing.
  ReadStatus status = eof_ ? ReadStatus::atend : ReadStatus::complete;
  // The loop stops at the first status other than complete, so the value converted by the call
  // that met the end is still stored and counted.
  for (int i = 0; i < n && status == ReadStatus::complete; ++i) {
    bool converted = false;
    double v = 0;
    status = number(v, converted);
    if (converted) {
      out[i] = v;
      ++stored;
    }
  }
  if (got) *got = stored;
  return status;
}

ReadStatus NumberReader::readpoints(point3* points, int count, int* got) {
  // Nine values are room for the three points of readtriangle, the largest count any caller here
  // passes.
  double v[9];
  int stored = 0;
  const ReadStatus s = read(v, 3 * count, &stored);
  // Values fill x, y and z in turn, so i = 4 goes to points[1].y; got counts values, not points.
  for (int i = 0; i < stored; ++i) {
    point3& p = points[i / 3];
    (i % 3 == 0 ? p.x : i % 3 == 1 ? p.y : p.z) = v[i];
  }
  if (got) *got = stored;
  return s;
}

ReadStatus NumberReader::readpoint(point3& p, int* got) { return readpoints(&p, 1, got); }

ReadStatus NumberReader::readtriangle(triangle& t) { return readpoints(t.v, 3, nullptr); }

ReadStatus NumberReader::readedge(edge& e) {
  // Starts from the current ends, so coordinates of an end that is read only in part keep their
  // old values.
  point3 ends[2] = {e.a, e.b};
  const ReadStatus s = readpoints(ends, 2, nullptr);
  e = {ends[0], ends[1]};
  return s;
}

// ---- TextWriter -----------------------------------------------------------

bool TextWriter::open(const std::string& path) {
  close();
  file_ = openfile(path, true);
  buffer_.clear();
  return file_ != nullptr;
}

void TextWriter::close() {
  if (!file_) return;
  flush();
  std::fclose(file_);
  file_ = nullptr;
}

void TextWriter::flush() {
  // The buffer is cleared whether or not a file is open to take it.
  if (file_ && !buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
  buffer_.clear();
}

void TextWriter::text(std::string_view s) {
  buffer_.append(s);
  if (buffer_.size() >= kChunk) flush();
}

void TextWriter::real(double v) {
  // 400 characters hold any finite double in fixed notation with six decimals, whose largest form
  // has 309 integer digits.
  char digits[400];
  // to_chars with a precision writes what printf's "%.6f" writes.
  const auto r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 6);
  buffer_.append(digits, r.ptr);
  if (buffer_.size() >= kChunk) flush();
}

void TextWriter::point(const point3& p) {
  real(p.x);
  text(" ");
  real(p.y);
  text(" ");
  real(p.z);
  text("\n");
}

void TextWriter::tri(const triangle& t) {
  for (int i = 0; i < 3; ++i) {
    real(t.v[i].x);
    text(" ");
    real(t.v[i].y);
    text(" ");
    real(t.v[i].z);
    // All nine values go on one line, separated by spaces, with the line end after the last.
    text(i < 2 ? " " : "\n");
  }
}

std::string formatlf(double v) {
  char digits[400];
  const auto r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 6);
  return std::string(digits, r.ptr);
}

// Text that does not start with a number gives 0, as strtod does.
double texttoreal(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

void removefile(const std::string& path) { std::remove(path.c_str()); }

}  // namespace terrain
