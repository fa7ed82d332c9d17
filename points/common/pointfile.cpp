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
  const Char nodefault[] = {Char(0)};
  resbuf result;
  int status = acedGetFileD(title, nodefault, extension, flags, &result);
  if (status != RTNORM) return status;
  if constexpr (sizeof(Char) == 1) {
    path = result.str();
  } else {
    path = result.wstr();
  }
  return path.empty() ? RTERROR : RTNORM;
}

template <class Char>
textfile<Char>::~textfile() {
  if (file_) std::fclose(file_);
}

template <class Char>
bool textfile<Char>::create(const std::basic_string<Char>& path) {
  path_ = path;
  // File names reach the file system as UTF-8.
  file_ = std::fopen(utf8(std::basic_string_view<Char>(path)).c_str(), "w");
  if (!file_) failfile<Char>("\nCannot create file ", path_);
  return file_ != nullptr;
}

template <class Char>
void textfile<Char>::write(std::string_view text) {
  if (file_ && !failed_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
    failed_ = true;
  }
}

template <class Char>
bool textfile<Char>::close() {
  if (!file_) return false;
  bool ok = !failed_ && std::fclose(file_) == 0;
  if (failed_) std::fclose(file_);
  file_ = nullptr;
  if (!ok) failfile<Char>("\nCould not write file ", path_);
  return ok;
}

template int askfile<char>(const char*, const char*, int, std::string&);
template int askfile<wchar_t>(const wchar_t*, const wchar_t*, int, std::wstring&);
template class textfile<char>;
template class textfile<wchar_t>;

}  // namespace points
