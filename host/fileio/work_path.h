// Work files of one's own. A command's work files get names no other run can
// take (two runs at once in one folder, or sharing one TEMP folder, never read
// each other's files) and are removed when the command is done with them, on
// every way out: success, failure and user break alike.
#pragma once

#include <string>

namespace fileio {

// A work file or work folder made with a unique name; on destruction it is
// removed, a folder with the files in it.
class work_path {
 public:
  work_path() = default;
  work_path(const work_path&) = delete;
  work_path& operator=(const work_path&) = delete;
  ~work_path() { remove(); }

  // Makes the folder parent/<prefix>XXXXXX, which only the owner may enter.
  bool create_folder(const std::string& parent, const std::string& prefix);
  // Makes the empty file <stem>XXXXXX<suffix>.
  // Both give false, with error() set, when nothing could be made.
  bool create_file(const std::string& stem, const std::string& suffix);

  // The path made, empty before.
  const std::string& path() const { return path_; }
  int error() const { return error_; }
  // Removes what was made.
  void remove();

 private:
  std::string path_;
  int error_ = 0;
};

}  // namespace fileio
