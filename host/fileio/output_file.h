// Files written so that nothing is lost when writing fails.
//
// An output_file is written to a temporary file of its own beside the file it
// replaces and renamed over it only when every write, the flush, the sync and
// the close have succeeded: a full disk, a read-only folder or a broken-off
// command leaves the earlier file as it was. A name that is a symbolic link
// replaces the file the link points to (the link stays a link); a name that is
// no regular file (a device such as /dev/full, a pipe) is written in place,
// since nothing can be renamed over it, and its writes are checked the same way.
//
// Plain C library streams underneath: each write's result is kept, and a failed
// one (or the stream's error flag, for writers that print through stream())
// fails commit().
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace fileio {

enum class write_mode {
  replace,   // a temporary beside the file, renamed over it when complete
  in_place,  // the named file itself (work files that are private already)
};

class output_file {
 public:
  output_file() = default;
  explicit output_file(const std::string& path, write_mode mode = write_mode::replace) {
    open(path, mode);
  }
  output_file(const output_file&) = delete;
  output_file& operator=(const output_file&) = delete;
  // A file neither committed nor discarded is discarded.
  ~output_file() { discard(); }

  // False when the file (or its temporary) cannot be created; error() says why.
  bool open(const std::string& path, write_mode mode = write_mode::replace);
  bool is_open() const { return file_ != nullptr; }

  // Each gives false once anything written to the file has failed.
  bool write(std::string_view text);
  bool print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The stream itself, for writers that print through it; a failed print
  // sets its error flag, which commit() sees.
  std::FILE* stream() { return file_; }

  // Flushes, syncs and closes the file and puts it in place. False, with the
  // temporary removed and the earlier file untouched, when any step failed or
  // any write before did. give_up (optional) is asked once the data is on the
  // disk, before the file takes the named one's place (a user's break, the
  // sync of a large file taking a while): true drops the file as discard()
  // does, and commit gives false with given_up() set and no error.
  bool commit(const std::function<bool()>& give_up = {});
  // Drops what was written; the earlier file stays.
  void discard();

  bool given_up() const { return given_up_; }

  // The name given to open().
  const std::string& path() const { return path_; }
  // errno of the first failure, 0 when none.
  int error() const { return error_; }
  // The first failure as the C library words it ("No space left on device").
  std::string reason() const;

 private:
  void fail(int error);

  std::string path_;    // as given
  std::string target_;  // the file that is replaced (the link's target for a link)
  std::string temp_;    // the temporary written; empty when writing in place
  std::FILE* file_ = nullptr;
  bool sync_ = false;
  bool given_up_ = false;
  int error_ = 0;
  long long written_ = 0;   // bytes given to write()
  long long sent_ = 0;      // of them, handed to the disk ahead of the sync
};

// The C library's wording of an errno value.
std::string error_text(int error);

// The line that follows a message naming neither the file nor why it failed:
// "Cannot <doing> <what> <path>: <reason>.", as in "Cannot open boundary file
// site.bnd: No such file or directory." (the path as the user gave it).
std::string failure_line(std::string_view doing, std::string_view what, std::string_view path,
                         int error);

}  // namespace fileio
