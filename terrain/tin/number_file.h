// Text files of numbers as the terrain model reads and writes them.
//
// Reading follows the C library's "%lf" conversions: numbers are separated by
// any white space, and a read that meets the end of the file before all
// numbers of the record were found "reaches the end"; callers use the numbers
// of such a read only where the file's rules say so. A record whose last
// number ends the file (a last line without its line end) is complete. Text
// that is not a number stops reading with bad_text.
//
// Writing uses "%lf": fixed point with six decimals.
#pragma once

#include <algorithm>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "output_file.h"
#include "records.h"

namespace terrain {

enum class number_read_status {
  complete,  // every number read and the end of the file not met
  at_end,     // the end of the file was met during the read
  bad_text,   // text that is not a number where a number was expected
};

class number_reader {
 public:
  number_reader() = default;
  number_reader(const number_reader&) = delete;
  number_reader& operator=(const number_reader&) = delete;
  ~number_reader() { close(); }

  // False when the file cannot be opened for reading.
  bool open(const std::string& path);
  bool is_open() const { return file_ != nullptr; }
  void close();
  void rewind();

  // Reads up to n numbers into out, as fscanf with n "%lf" would; the numbers
  // found are stored even when the read reaches the end. got (optional)
  // receives how many were stored.
  number_read_status read(double* out, int n, int* got = nullptr);
  // Records of 3, 9 and 6 numbers; the coordinates found are stored, and got
  // (optional) receives how many numbers were.
  number_read_status read_point(point3& p, int* got = nullptr);
  number_read_status read_triangle(triangle& t);
  number_read_status read_edge(edge& e);

  // The end of the file has been met (feof).
  bool at_eof() const { return eof_; }

  // The rest of the file, byte for byte, to out; false when reading the file
  // failed. userbreak (optional) is polled before each block of the file; a
  // true answer ends the copy there and sets broken.
  bool copy_rest(class text_writer& out, const std::function<bool()>& userbreak = {},
                 bool* broken = nullptr);

 private:
  number_read_status read_points(point3* points, int count, int* got);  // count <= 3
  bool fill();  // more bytes into the buffer; false at the end of the file
  bool skip_space();  // false when the end of the file comes first
  number_read_status number(double& value, bool& converted);

  std::FILE* file_ = nullptr;
  std::string buffer_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool filedone_ = false;  // nothing more to fetch from the file
  bool eof_ = false;       // a read has met the end
};

// ---- strict record files -------------------------------------------------

// Opens a file for reading as every reader here does (the test seam of
// set_file_open_hook included); null when it cannot be opened.
std::FILE* open_for_reading(const std::string& path);

// The lines of a file, read once through one block of 64 KiB: each line is
// handed without its line end ("\n"; a CR before it stays in the line), a
// last line without its line end too. A line that runs past the end of the
// block is put together in a string of its own.
class block_lines {
 public:
  static constexpr std::size_t kBlock = std::size_t{1} << 16;

  // The file stays the caller's to close; block: the bytes read at a time.
  explicit block_lines(std::FILE* file, std::size_t block = kBlock)
      : file_(file), block_(new char[block]), size_(block) {}

  // The next line; the view lasts until the next call. False at the end of
  // the file, and when reading it failed (then failed()).
  bool next(std::string_view& line);
  bool failed() const { return failed_; }
  // errno of the failed read.
  int error() const { return error_; }

 private:
  std::FILE* file_;
  std::unique_ptr<char[]> block_;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  std::string carry_;  // the start of a line that runs past the block
  bool done_ = false;
  bool failed_ = false;
  int error_ = 0;
};

// The lines of a text in memory, as block_lines gives a file's: without
// their line ends, the last one also without its own, none after a final
// line end.
class text_lines {
 public:
  explicit text_lines(std::string_view text) : text_(text) {}
  bool next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// A file of records, one record a line: its name in messages, the count of
// numbers a record holds and how they are separated.
struct record_rule {
  const char* name;      // the file as messages name it: "Point file"
  int count;             // numbers per record
  char separator = ' ';  // ' ': white space between numbers; ',': a comma
  double limit = 1e9;    // a number farther from 0 is no survey coordinate
};

// What is wrong with one line of a record file.
enum class line_fault {
  none,
  not_a_number,  // a field that is not a number, whole
  empty_field,  // nothing between two commas
  count,       // not the rule's count of numbers
  not_finite,   // nan, inf, or beyond the range of a double
  beyond,      // farther from 0 than the rule's limit
};

struct line_check {
  line_fault fault = line_fault::none;
  std::size_t fields = 0;  // the numbers the line holds (for a count fault)
  std::string_view field;  // the field at fault
};

// The blanks of a line: space, tab, CR, VT, FF.
inline bool blank_char(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// A line with nothing but blanks is no record.
bool blank_line(std::string_view line);

// Calls f(field) for the fields of a line in order, until f answers false
// (then false). With the separator ' ' fields are split at blanks; with any
// other one at that character, blanks around each field dropped (a field may
// then be empty).
template <class F>
bool each_field(std::string_view line, char separator, F f) {
  const std::size_t n = line.size();
  if (separator == ' ') {
    std::size_t i = 0;
    for (;;) {
      while (i < n && blank_char(line[i])) ++i;
      if (i == n) return true;
      const std::size_t b = i;
      while (i < n && !blank_char(line[i])) ++i;
      if (!f(line.substr(b, i - b))) return false;
    }
  }
  std::size_t b = 0;
  for (;;) {
    const std::size_t e = line.find(separator, b);
    std::string_view field = line.substr(b, e == std::string_view::npos ? line.npos : e - b);
    while (!field.empty() && blank_char(field.front())) field.remove_prefix(1);
    while (!field.empty() && blank_char(field.back())) field.remove_suffix(1);
    if (!f(field)) return false;
    if (e == std::string_view::npos) return true;
    b = e + 1;
  }
}

// The number a field is written as, whole, as the standard conversion reads
// it (nan and inf included); false for anything else.
bool number_field(std::string_view field, double& value);

// The number reader above takes a field that number_field accepts whole,
// except a few forms (hexadecimal) it stops inside and then finds text.
bool number_reader_takes(std::string_view field);

// The usual line of a record file: exactly count numbers of the form
// [-]digits[.digits] (at most 15 digits) between blanks, each within limit
// of 0. Their values are those check_line gives; decimals receives the most
// decimals any of them has. False for any other line, which check_line then
// judges.
bool plain_record(std::string_view line, int count, double limit, double* values, int& decimals);

// Checks one line (without its line end) against the rule. Faults are
// looked for in this order: a field that is not a number (the first), the
// count of numbers, then the first number out of range. When there is no
// fault, values (room for rule.count numbers) holds the record.
line_check check_line(std::string_view line, const record_rule& rule, double* values);

// The line that says why a file of the rule's kind could not be used:
// "Cannot open fault line file site.flt: No such file or directory."
// (doing "open"; the path as given).
std::string record_file_failure(const record_rule& rule, std::string_view doing,
                                const std::string& path, int error);

// "<what> line <line> holds 2 numbers, 9 expected.  Command terminates." and
// the like for the line's fault.
std::string line_fault_message(std::string_view what, long line, const line_check& check,
                             const record_rule& rule);

// Reads a record file line by line: blank lines are skipped, a last line
// without its line end is used, and the first line that is not one record of
// the rule ends the reading with a message naming the file and the line.
class record_reader {
 public:
  record_reader() = default;
  record_reader(const record_reader&) = delete;
  record_reader& operator=(const record_reader&) = delete;
  ~record_reader() { close(); }

  // False when the file cannot be opened for reading (open_error() says
  // why). what: the file as the messages name it (the rule's name when empty).
  bool open(const std::string& path, const record_rule& rule, std::string what = {});
  int open_error() const { return open_error_; }
  void close();
  // The next record's numbers (rule.count of them) into values; false at the
  // end of the file or at a bad line (then failed()).
  bool next(double* values);
  bool failed() const { return !fault_.empty(); }
  // The message of the bad line, "Triangle file p.tin line 5 holds ...".
  const std::string& fault() const { return fault_; }

 private:
  std::FILE* file_ = nullptr;
  std::unique_ptr<block_lines> lines_;
  record_rule rule_{"", 0};
  std::string what_;
  long line_ = 0;
  std::string fault_;
  int open_error_ = 0;
};

// Writes a text file of numbers. Every write is checked: close() tells
// whether the whole file reached the disk. A file opened with replace() is
// written beside the named one and put in its place only by a close() that
// succeeds; one given up (the writer destroyed without close) leaves the
// earlier file as it was.
class text_writer {
 public:
  text_writer() = default;
  text_writer(const text_writer&) = delete;
  text_writer& operator=(const text_writer&) = delete;
  ~text_writer() { file_.discard(); }

  // The named file itself, created or emptied (work files of one's own).
  // False when it cannot be opened for writing.
  bool open(const std::string& path) { return start(path, fileio::write_mode::in_place); }
  // A file that replaces the named one when complete. False when the
  // temporary beside it cannot be made.
  bool replace(const std::string& path) { return start(path, fileio::write_mode::replace); }
  bool is_open() const { return file_.is_open(); }
  // True when everything written reached the file (and, for replace(), the
  // file took the named one's place); false after any failure, with failure()
  // saying why. userbreak (optional) is polled once more before a replacing
  // file takes the named one's place: a break gives the file up, the named
  // one as it was, and close gives false with broken() set.
  bool close(const std::function<bool()>& userbreak = {});
  bool broken() const { return file_.given_up(); }

  void text(std::string_view s);
  void real(double v);  // "%lf"
  void point(const point3& p);   // "%lf %lf %lf\n"
  void tri(const triangle& t);   // "%lf %lf %lf %lf %lf %lf %lf %lf %lf\n"
  // A triangle line from its vertices' texts (put_point_text): "a b c\n".
  void tri(std::string_view a, std::string_view b, std::string_view c);

  const std::string& path() const { return file_.path(); }
  // The file's name and what went wrong: "PATH: No space left on device";
  // named_as, when given, in place of the path (the file a work file is
  // made for).
  std::string failure(const std::string& named_as = {}) const;

 private:
  bool start(const std::string& path, fileio::write_mode mode);
  void flush();
  void reals(const double* v, int n);  // "%lf" each, blank-separated, then a line end
  fileio::output_file file_;
  std::string buffer_;
};

// The alert for a file whose writing failed: "Could not write <what> <path>:
// <reason>.  Command terminates.\n", failure being text_writer::failure().
std::string write_failed_alert(std::string_view what, const std::string& failure);

// "%lf" of one real, for messages.
std::string format_lf(double v);

// "%lf %lf %lf" of a point, without a line end, at out, which has room for
// kPointTextRoom characters; gives the end.
inline constexpr std::size_t kPointTextRoom = 3 * 401;
char* put_point_text(char* out, const point3& p);

// The value that reading back the "%lf" text of v gives: v rounded to six
// decimals as a number file holds it.
double through_lf(double v);

// The standard text-to-real conversion: the leading number of the text after
// white space, 0 when there is none.
double text_to_real(const std::string& text);

// Deletes a file; a missing file is no failure.
void remove_file(const std::string& path);

// Ends the writing of a work file of one's own (opened with open()) with the
// file left empty: a break's end, which keeps no part of the file.
void give_up_emptied(text_writer& out);

// Test seam: when set, it is asked before the core opens any file and a false
// answer makes that open fail, so tests can reach the open failures of every
// step. Production code never sets it.
using file_open_hook = std::function<bool(const std::string& path, bool for_writing)>;
void set_file_open_hook(file_open_hook hook);

}  // namespace terrain
