/*
 * Names and writes the point plug-ins' output files. ask_file obtains a path from the host's file
 * dialog. A text_file is then created on that path, written and closed, and only a successful
 * close reports the file as good. Failures name the path on the host's error line.
 */
#include "point_file.h"

#include "aced.h"
#include "point_text.h"

namespace points {

namespace {

// A message naming a file, in the plug-in's text form.
template <class Char>
void fail_file(std::string_view before, const std::basic_string<Char>& path) {
  std::basic_string<Char> text(before.begin(), before.end());
  text += path;
  text += Char('.');
  acdbFail(text.c_str());
}

}  // namespace

template <class Char>
int ask_file(const Char* title, const Char* extension, int flags, std::basic_string<Char>& path) {
  // An empty default name, given as a one-item array holding only the terminator.
  const Char no_default[] = {Char(0)};
  resbuf result;
  int status = acedGetFileD(title, no_default, extension, flags, &result);
  if (status != RTNORM) return status;
  if constexpr (sizeof(Char) == 1) {
    path = result.str();
  } else {
    path = result.wstr();
  }
  // A dialog that answers RTNORM with an empty path still counts as a failure.
  return path.empty() ? RTERROR : RTNORM;
}

template <class Char>
text_file<Char>::~text_file() = default;

template <class Char>
bool text_file<Char>::create(const std::basic_string<Char>& path) {
  // Stored before opening so that close can name the file in its message.
  path_ = path;
  // File names reach the file system as UTF-8.
  if (file_.open(utf8(std::basic_string_view<Char>(path)))) return true;
  fail_file<Char>("\nCannot create file ", path_);
  return false;
}

template <class Char>
void text_file<Char>::write(std::string_view text) {
  file_.write(text);
}

template <class Char>
bool text_file<Char>::close() {
  // A text_file whose create failed returns false here without a second message.
  if (!file_.is_open()) return false;
  if (file_.commit()) return true;
  std::basic_string<Char> named = path_;
  const std::string reason = ": " + file_.reason();
  named.append(reason.begin(), reason.end());
  fail_file<Char>("\nCould not write file ", named);
  return false;
}

template int ask_file<char>(const char*, const char*, int, std::string&);
template int ask_file<wchar_t>(const wchar_t*, const wchar_t*, int, std::wstring&);
template class text_file<char>;
template class text_file<wchar_t>;

}  // namespace points
