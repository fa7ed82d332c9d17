/*
 * Makes uniquely named work folders and files and removes them again; each create first removes
 * what the object made before, so one work_path holds at most one path, and error_ keeps the errno
 * of a failed create.
 */
#include "work_path.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace fileio {

bool work_path::create_folder(const std::string& parent, const std::string& prefix) {
  remove();
  std::string pattern = parent;
  if (!pattern.empty() && pattern.back() != '/' && pattern.back() != '\\') pattern += '/';
  pattern += prefix + "XXXXXX";
  // mkdtemp rewrites the six X in place, so pattern becomes the folder's path.
  if (!::mkdtemp(pattern.data())) {
    error_ = errno;
    return false;
  }
  error_ = 0;
  path_ = pattern;
  return true;
}

bool work_path::create_file(const std::string& stem, const std::string& suffix) {
  remove();
  std::string pattern = stem + "XXXXXX" + suffix;
  const int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  ::close(fd);
  error_ = 0;
  path_ = pattern;
  return true;
}

void work_path::remove() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  path_.clear();
}

}  // namespace fileio
