#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fileio {

namespace {

namespace fs = std::filesystem;

// The file a name stands for: a symbolic link is followed, so that the link
// keeps pointing at the file written.
std::string resolved_target(const std::string& path) {
  std::error_code ec;
  if (!fs::is_symlink(path, ec)) return path;
  fs::path target = fs::read_symlink(path, ec);
  if (ec) return path;
  if (target.is_relative()) target = fs::path(path).parent_path() / target;
  const fs::path canonical = fs::weakly_canonical(target, ec);
  return ec ? target.string() : canonical.string();
}

// The mode a new file gets from fopen: 0666 less the process's umask.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string error_text(int error) { return std::strerror(error); }

std::string failure_line(std::string_view doing, std::string_view what, std::string_view path,
                         int error) {
  std::string line = "Cannot ";
  line.append(doing).append(" ").append(what).append(" ").append(path);
  return line + ": " + error_text(error) + ".";
}

std::string output_file::reason() const { return error_text(error_); }

void output_file::fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
}

bool output_file::open(const std::string& path, write_mode mode) {
  discard();
  path_ = path;
  target_ = mode == write_mode::replace ? resolved_target(path) : path;
  temp_.clear();
  error_ = 0;
  sync_ = false;
  written_ = sent_ = 0;

  struct stat st {};
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  if (mode == write_mode::in_place || (exists && !S_ISREG(st.st_mode))) {
    file_ = std::fopen(target_.c_str(), "w");
    if (!file_) fail(errno);
    return file_ != nullptr;
  }

  // The temporary: a hidden name of its own in the target's folder, so that
  // the rename stays within one file system.
  const fs::path target(target_);
  const fs::path folder = target.parent_path();
  std::string pattern =
      (folder.empty() ? fs::path(".") : folder) / ("." + target.filename().string() + ".XXXXXX");
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    fail(errno);
    return false;
  }
  // mkstemp makes the file private; the result gets the earlier file's
  // permissions, or those of a file fopen would have made.
  ::fchmod(fd, exists ? (st.st_mode & 07777) : new_file_mode());
  file_ = ::fdopen(fd, "w");
  if (!file_) {
    fail(errno);
    ::close(fd);
    ::unlink(pattern.c_str());
    return false;
  }
  temp_ = pattern;
  sync_ = true;
  return true;
}

bool output_file::write(std::string_view text) {
  if (!file_) return false;
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
    fail(errno);
  }
  written_ += static_cast<long long>(text.size());
#if defined(__linux__)
  // A replacement is synced before it takes the file's place. Its data goes
  // to the disk as it comes, some MiB at a time, so that the sync finds
  // little left to write and a large file is not written twice over in time.
  constexpr long long kWriteAhead = 8 << 20;
  if (sync_ && error_ == 0 && written_ - sent_ >= kWriteAhead) {
    if (std::fflush(file_) != 0) {
      fail(errno);
    } else {
      ::sync_file_range(::fileno(file_), sent_, written_ - sent_, SYNC_FILE_RANGE_WRITE);
      sent_ = written_;
    }
  }
#endif
  return error_ == 0;
}

bool output_file::print(const char* format, ...) {
  if (!file_) return false;
  va_list args;
  va_start(args, format);
  const int n = std::vfprintf(file_, format, args);
  va_end(args);
  if (n < 0) fail(errno);
  return error_ == 0;
}

bool output_file::commit(const std::function<bool()>& give_up) {
  if (!file_) {
    if (error_ == 0) fail(EBADF);
    return false;
  }
  std::FILE* f = file_;
  file_ = nullptr;
  if (std::fflush(f) != 0) fail(errno);
  if (std::ferror(f)) fail(EIO);
  // The data is on the disk before the name points at it.
  if (error_ == 0 && sync_ && ::fsync(::fileno(f)) != 0 && errno != EINVAL) fail(errno);
  if (std::fclose(f) != 0) fail(errno);
  if (!temp_.empty()) {
    if (error_ == 0 && give_up && give_up()) {
      ::unlink(temp_.c_str());
      temp_.clear();
      given_up_ = true;
      return false;
    }
    if (error_ == 0 && std::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
    if (error_ != 0) ::unlink(temp_.c_str());
    temp_.clear();
  }
  return error_ == 0;
}

void output_file::discard() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

}  // namespace fileio
