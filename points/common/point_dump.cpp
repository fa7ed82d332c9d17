#include "point_dump.h"

#include "aced.h"
#include "point_file.h"
#include "point_text.h"

namespace points {

namespace {

// An ASCII text in the plug-in's text form.
template <class Char>
std::basic_string<Char> hosttext(std::string_view s) {
  return std::basic_string<Char>(s.begin(), s.end());
}

}  // namespace

std::string dump_line(double x, double y, double z) {
  return fixed(x, 4) + ' ' + fixed(y, 4) + ' ' + fixed(z, 4) + '\n';
}

template <class Char>
std::string dump_text(std::vector<nodepoint<Char>> nodes) {
  // Counting the numbers up from 1 and writing each number's points in array
  // order gives a stable sort by number for every number from 1 on; sorting
  // gives that order at once, and places the numbers below 1 (which counting
  // up never reaches) before them, also in ascending number.
  sortnodes(nodes);
  std::string text;
  for (const nodepoint<Char>& p : nodes) text += dump_line(p.x, p.y, p.z);
  return text;
}

template <class Char>
int dumppoints() {
  std::vector<nodepoint<Char>> nodes;
  int status = collectnodes<Char>(dump_reading, nodes);
  if (status != RTNORM) return status;

  std::basic_string<Char> path;
  status = ask_file<Char>(hosttext<Char>("Name of file to create").c_str(),
                         hosttext<Char>("dat").c_str(), 1, path);
  if (status != RTNORM) return status;

  text_file<Char> file;
  if (!file.create(path)) return RTERROR;
  file.write(dump_text(std::move(nodes)));
  return file.close() ? RTNORM : RTERROR;
}

template std::string dump_text<char>(std::vector<nodepoint<char>>);
template std::string dump_text<wchar_t>(std::vector<nodepoint<wchar_t>>);
template int dumppoints<char>();
template int dumppoints<wchar_t>();

}  // namespace points
