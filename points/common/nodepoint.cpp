#include "nodepoint.h"

#include <algorithm>
#include <limits>

namespace points {

namespace {

// The white space that the C library's conversions skip in the "C" locale.
template <class Char>
bool is_blank_char(Char c) {
  return c == Char(' ') || c == Char('\t') || c == Char('\n') || c == Char('\v') ||
         c == Char('\f') || c == Char('\r');
}

}  // namespace

template <class Char>
int32_t leading_int(std::basic_string_view<Char> text, size_t max_chars) {
  if (max_chars != 0 && text.size() > max_chars) text = text.substr(0, max_chars);
  size_t i = 0;
  while (i < text.size() && is_blank_char(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == Char('+') || text[i] == Char('-'))) {
    negative = text[i] == Char('-');
    ++i;
  }
  // Accumulate the magnitude in 64 bits and stop growing it once it is past
  // the 32-bit range: the value then clamps as a 32-bit strtol clamps it.
  constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
  int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= Char('0') && text[i] <= Char('9'); ++i) {
    if (magnitude <= limit) magnitude = magnitude * 10 + (text[i] - Char('0'));
  }
  if (negative) return magnitude >= limit ? std::numeric_limits<int32_t>::min()
                                          : static_cast<int32_t>(-magnitude);
  return magnitude >= limit ? std::numeric_limits<int32_t>::max()
                            : static_cast<int32_t>(magnitude);
}

template <class Char>
void sortnodes(std::vector<nodepoint<Char>>& nodes) {
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const nodepoint<Char>& a, const nodepoint<Char>& b) {
                     return a.number < b.number;
                   });
}

template int32_t leading_int<char>(std::string_view, size_t);
template int32_t leading_int<wchar_t>(std::wstring_view, size_t);
template void sortnodes<char>(std::vector<nodepoint<char>>&);
template void sortnodes<wchar_t>(std::vector<nodepoint<wchar_t>>&);

}  // namespace points
