// A fresh folder for one test's files.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace fileio::test {

// Makes a per-test directory under the system temp directory and deletes it with all its contents
// on destruction.
class folder {
 public:
  explicit folder(const std::string& name) {
    // The process id keeps tests that CTest runs side by side apart.
    path_ = std::filesystem::temp_directory_path() /
            ("fileio_" + name + "_" + std::to_string(::getpid()));
    // Removing first clears any leftover folder of the same name, so each test starts with an
    // empty folder.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  // Owner permissions are added back first, so a test that made the folder read-only (chmod 0555)
  // can still have it removed. The error_code overloads keep the destructor from throwing.
  ~folder() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  // Only joins the name onto the folder path; nothing is created or checked.
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  std::string path() const { return path_.string(); }
  // The names in the folder.
  std::set<std::string> names() const {
    std::set<std::string> n;
    // Lists only direct entries, not the contents of subfolders.
    for (const auto& e : std::filesystem::directory_iterator(path_)) {
      n.insert(e.path().filename().string());
    }
    return n;
  }

 private:
  std::filesystem::path path_;
};

inline void write_text(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace fileio::test
