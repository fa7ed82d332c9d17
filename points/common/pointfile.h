// The output files of the point plug-ins: the file dialog that names them
// and the 8-bit text file that they are written to.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace points {

// acedGetFileD with no default name: answers the host's status and, on
// RTNORM, the chosen path (whole, however long).
template <class Char>
int askfile(const Char* title, const Char* extension, int flags, std::basic_string<Char>& path);

// A file created (or emptied) for writing; lines end in "\n".
template <class Char>
class textfile {
 public:
  textfile() = default;
  textfile(const textfile&) = delete;
  textfile& operator=(const textfile&) = delete;
  ~textfile();

  // False, after "\nCannot create file PATH." on the host's error line,
  // when the file cannot be created; nothing is written then.
  bool create(const std::basic_string<Char>& path);
  void write(std::string_view text);
  // False, after "\nCould not write file PATH." on the error line, when a
  // write or the close failed (a full disk, say).
  bool close();

 private:
  std::FILE* file_ = nullptr;
  std::basic_string<Char> path_;
  bool failed_ = false;
};

}  // namespace points
