// Number files: "%lf" text out, scanf-like reading in.
#include "number_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "fakehost.h"

namespace terrain {
namespace {

std::string printed(double v) {
  char text[400];
  std::snprintf(text, sizeof text, "%lf", v);
  return text;
}

TEST(NumberFile, RealsAreWrittenAsPrintfWritesThem) {
  std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.0078125, 0.0234375, -0.0078125,
                                1e-7, -1e-7, 4.9999995e-7, 5e-7, 0.5e-6, 123456789.1234565,
                                4500000.125, 500000.0000005, 9007199254740993.0, 1e20, 1e300,
                                -1e300, 5e-324, 2.5, 0.1, 0.3};
  std::mt19937_64 gen(5);
  std::uniform_real_distribution<double> survey(-5e6, 5e6);
  std::uniform_int_distribution<long long> eighths(-40000000, 40000000);
  for (int i = 0; i < 200000; ++i) {
    values.push_back(survey(gen));
    values.push_back(eighths(gen) / 128.0);  // ties at the seventh decimal
    values.push_back(std::ldexp(survey(gen), -static_cast<int>(gen() % 90)));
  }
  for (double v : values) ASSERT_EQ(format_lf(v), printed(v)) << v;
}

TEST(NumberFile, NumbersReadAsStrtodReadsThem) {
  test::TempFolder dir("numberfile_values");
  std::mt19937_64 gen(8);
  std::uniform_real_distribution<double> survey(-5e6, 5e6);
  std::vector<std::string> texts = {"0", "-0", "0.1", "-.5", "5.", "123456789012345",
                                    "1234567890123456789", "0.000000000000000001", "1e5",
                                    "-2.5E-3", "4500000.125000", "inf", "7.0000000000000001"};
  for (int i = 0; i < 20000; ++i) texts.push_back(format_lf(survey(gen)));
  std::string file;
  for (const std::string& t : texts) file += t + " ";
  test::write_file(dir.file("n.txt"), file);
  number_reader in;
  ASSERT_TRUE(in.open(dir.file("n.txt")));
  for (const std::string& t : texts) {
    double v = 0;
    ASSERT_EQ(in.read(&v, 1), number_read_status::complete) << t;
    const double expected = std::strtod(t.c_str(), nullptr);
    EXPECT_EQ(std::signbit(v), std::signbit(expected)) << t;
    EXPECT_EQ(v, expected) << t;
  }
}

// As fscanf reads, except that a record whose last number ends the file is
// complete (a last line without its line end is used).
TEST(NumberFile, ReadsLikeScanf) {
  test::TempFolder dir("numberfile");
  struct Case {
    const char* text;
    std::vector<number_read_status> statuses;  // of successive three-number reads
    int last_got;
  } cases[] = {
      {"1 2 3\n4 5 6\n", {number_read_status::complete, number_read_status::complete, number_read_status::at_end}, 0},
      {"1 2 3\n4 5 6", {number_read_status::complete, number_read_status::complete, number_read_status::at_end}, 0},
      {"1 2 3\n4 5 6 ", {number_read_status::complete, number_read_status::complete, number_read_status::at_end}, 0},
      {"1 2 3\n4 5", {number_read_status::complete, number_read_status::at_end}, 2},
      {"1\t2\r\n3 4 5\n", {number_read_status::complete, number_read_status::at_end}, 2},
      {"+1 -2 3e2 x", {number_read_status::complete, number_read_status::bad_text}, 0},
      {"1 +-2 3\n", {number_read_status::bad_text}, 1},
      {"1 2", {number_read_status::at_end}, 2},
      {"", {number_read_status::at_end}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    test::write_file(dir.file("n.txt"), c.text);
    number_reader in;
    ASSERT_TRUE(in.open(dir.file("n.txt")));
    double v[3];
    int got = 0;
    for (number_read_status expected : c.statuses) EXPECT_EQ(in.read(v, 3, &got), expected);
    EXPECT_EQ(got, c.last_got);
  }
}

}  // namespace
}  // namespace terrain
