/*
 * Asks the host's file dialog for an output path through askfile and writes 8-bit text through
 * textfile. create opens the file under the path and write passes text straight on. close commits
 * the file; when the commit fails, it reports the path and the reason on the host's error line.
 */
#include "pointfile.h"

#include "aced.h"
#include "pointtext.h"

namespace points {

namespace {

// A message naming a file, in the plug-in's text form.
template <class Char>
void failfile(std::string_view before, const std::basic_string<Char>& path) {
  std::basic_string<Char> text(before.begin(), before.end());
  text += path;
  text += Char('.');
  acdbFail(text.c_str());
}

}  // namespace

template <class Char>
int askfile(const Char* title, const Char* extension, int flags, std::basic_string<Char>& path) {
  // An empty default name, given as a one-item array holding only the terminator.
  const Char nodefault[] = {Char(0)};
  resbuf result;
  int status = acedGetFileD(title, nodefault, extension, flags, &result);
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
textfile<Char>::~textfile() = default;

template <class Char>
bool textfile<Char>::create(const std::basic_string<Char>& path) {
  // Kept so that close can name the file when the commit fails.
  path_ = path;
  // File names reach the file system as UTF-8.
  if (file_.open(utf8(std::basic_string_view<Char>(path)))) return true;
  failfile<Char>("\nCannot create file ", path_);
  return false;
}

template <class Char>
void textfile<Char>::write(std::string_view text) {
  file_.write(text);
}

template <class Char>
bool textfile<Char>::close() {
  // A textfile whose create failed returns false here without another message.
  if (!file_.is_open()) return false;
  if (file_.commit()) return true;
  std::basic_string<Char> named = path_;
  const std::string reason = ": " + file_.reason();
  // The 8-bit reason is widened byte by byte onto the path, giving PATH: REASON.
  named.append(reason.begin(), reason.end());
  failfile<Char>("\nCould not write file ", named);
  return false;
}

template int askfile<char>(const char*, const char*, int, std::string&);
template int askfile<wchar_t>(const wchar_t*, const wchar_t*, int, std::wstring&);
template class textfile<char>;
template class textfile<wchar_t>;

}  // namespace points
