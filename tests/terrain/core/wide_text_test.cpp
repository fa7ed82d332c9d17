// The settings record counts its capacities in wide characters and the
// settings file is UTF-16: text converts both ways without losing a byte.
#include <gtest/gtest.h>

#include "wide_text.h"

namespace terrain {
namespace {

struct wide_case {
  const char* name;
  std::string utf8;
  std::wstring wide;
  bool round_trip;  // to_utf8 gives the bytes back
};

TEST(WideText, ConvertsCodePointsAndKeepsStrayBytes) {
  const wide_case cases[] = {
      {"ascii", "site.dat", L"site.dat", true},
      {"two bytes", "\xC3\xA9t\xC3\xA9", L"\u00E9t\u00E9", true},
      {"three bytes", "\xE2\x82\xAC", L"\u20AC", true},
      {"four bytes", "\xF0\x9F\x97\xBA", std::wstring(1, wchar_t(0x1F5FA)), true},
      {"latin-1 byte", "caf\xE9", L"caf\u00E9", false},
      {"cut sequence at the end", "a\xE2\x82", L"a\u00E2\u0082", false},
      {"lone continuation", "\x80x", L"\u0080x", false},
  };
  for (const wide_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(to_wide(c.utf8), c.wide);
    if (c.round_trip) {
      EXPECT_EQ(to_utf8(c.wide), c.utf8);
    }
  }
}

}  // namespace
}  // namespace terrain
