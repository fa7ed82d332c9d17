#include "point_text.h"

#include <charconv>
#include <vector>

#include "hosttypes.h"

namespace points {

std::string fixed(double value, int decimals) {
  // std::to_chars with a precision gives printf's digits without its locale.
  // "%lf" of 1e300 has over 300 digits, so grow rather than guess a width.
  std::vector<char> buf(64);
  for (;;) {
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                           std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) return std::string(buf.data(), r.ptr);
    buf.resize(buf.size() * 4);
  }
}

std::string utf8(std::wstring_view text) { return narrow(std::wstring(text)); }

}  // namespace points
