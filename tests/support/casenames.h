// Cases of parameterized tests are records with a `name`: the name becomes
// the test's name (ByName) and is what a failure message prints for the
// parameter (PrintTo), instead of the record's bytes. A test file brings
// PrintTo into the namespace of its case records:
//
//   using testcases::PrintTo;
//   INSTANTIATE_TEST_SUITE_P(Group, Fixture, testing::ValuesIn(cases), testcases::ByName());
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace testcases {

template <class Case>
concept Named = requires(const Case& c) { std::string(c.name); };

// Test names hold letters, digits and underscores only: any other character
// of the case's name becomes an underscore.
struct ByName {
  template <Named Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    std::string n(info.param.name);
    for (char& c : n)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
  }
};

template <Named Case>
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

}  // namespace testcases
