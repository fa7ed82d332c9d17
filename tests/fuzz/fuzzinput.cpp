/*
 * Gives the fuzz targets one temporary folder, made on the first call to folder() and removed with
 * its contents at exit; write_file puts inputs there and quiet silences standard output once.
 */
#include "fuzzinput.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fuzz {

namespace {

struct work_folder {
  std::string path;
  work_folder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "fuzz-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so the path is read back from tmpl only after it
    // succeeds.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a work folder in TEMP");
    path = tmpl;
  }
  ~work_folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

const std::string& folder() {
  static work_folder f;
  return f.path;
}

std::string write_file(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = folder() + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  // Zero bytes skip fwrite, leaving an empty file.
  if (size && std::fwrite(data, 1, size, f) != size) {
    std::fclose(f);
    throw std::runtime_error("cannot write " + path);
  }
  if (std::fclose(f) != 0) throw std::runtime_error("cannot write " + path);
  return path;
}

void quiet() {
  static bool done = false;
  if (done) return;
  done = true;
  std::fflush(stdout);
  if (!std::freopen("/dev/null", "w", stdout)) std::perror("/dev/null");
}

}  // namespace fuzz
