// A host that records what the terrain core asks of it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "terrain_host.h"

namespace terrain::test {

class RecordingHost : public terrain_host {
 public:
  std::vector<std::string> alerts;
  std::string printed;  // the command line, all texts run together
  std::vector<std::string> errors;
  std::vector<int> percents;
  int starts = 0;
  int stops = 0;
  int break_after = -1;  // userbreak answers true at this poll (0 = the first)
  int polls = 0;

  void alert(const std::string& text) override { alerts.push_back(text); }
  void print(const std::string& text) override { printed += text; }
  void errorline(const std::string& text) override { errors.push_back(text); }
  bool userbreak() override { return polls++ == break_after; }
  void progressstart() override { ++starts; }
  void progresspercent(int percent) override { percents.push_back(percent); }
  void progressstop() override { ++stops; }
  std::string format_real(double value) override {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);  // LUPREC 4
    return text;
  }
};

// A fresh folder for one test's files.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name) {
    // The process id keeps tests that CTest runs side by side apart.
    path_ = std::filesystem::temp_directory_path() /
            ("terrain_core_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline bool exists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace terrain::test
