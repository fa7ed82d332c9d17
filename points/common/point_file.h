// The output files of the point plug-ins: the file dialog that names them
// and the 8-bit text file that they are written to.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "output_file.h"

namespace points {

// acedGetFileD with no default name: answers the host's status and, on
// RTNORM, the chosen path (whole, however long).
template <class Char>
int ask_file(const Char* title, const Char* extension, int flags, std::basic_string<Char>& path);

// A file written for the user; lines end in "\n". It is written beside the
// named file and takes its place only when close() has found every write
// good, so a failure leaves an earlier file as it was.
template <class Char>
class text_file {
 public:
  text_file() = default;
  text_file(const text_file&) = delete;
  text_file& operator=(const text_file&) = delete;
  ~text_file();

  // False, after "\nCannot create file PATH." on the host's error line,
  // when the file cannot be created; nothing is written then.
  bool create(const std::basic_string<Char>& path);
  void write(std::string_view text);
  // False, after "\nCould not write file PATH: REASON." on the error line,
  // when a write or the close failed (a full disk, say).
  bool close();

 private:
  fileio::output_file file_;
  std::basic_string<Char> path_;
};

}  // namespace points
