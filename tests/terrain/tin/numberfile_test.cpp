// Number files: "%lf" text out, scanf-like reading in.
#include "number_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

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

// The lines of a text as a record check splits it: at each "\n", a last
// piece without one included.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find('\n', pos);
    lines.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    pos = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// Lines at every place against the block: ending just before, at and after
// its end, one line end on the block's edge, lines longer than a block, CR
// LF, blank lines and a last line with and without its line end.
TEST(NumberFile, BlockLinesAreTheLinesOfTheText) {
  const std::size_t block = block_lines::kBlock;
  const auto filled = [](std::size_t n, char c) { return std::string(n, c); };
  std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"one line end", "\n"},
      {"blank lines", "\n\n \n"},
      {"last line without its line end", "1 2 3\n4 5 6"},
      {"CR LF", "1 2 3\r\n4 5 6\r\n"},
      {"a line ending on the block's last byte", filled(block - 1, 'a') + "\nb 1\n"},
      {"a line end as the block's first byte", filled(block, 'a') + "\nb 1\n"},
      {"a line across the block's edge", filled(block - 3, 'a') + "\nbcdef\ng"},
      {"a CR LF across the block's edge", filled(block - 1, 'a') + "\r\nb\r\n"},
      {"a line of three blocks and a half", "x\n" + filled(3 * block + block / 2, 'c') + "\ny\n"},
      {"a last line across the block's edge, no line end", filled(block - 2, 'a') + "\nbbbbbb"},
      {"the file ending on the block's edge", filled(block - 1, 'a') + "\n"},
      {"two blocks exactly, no line end", filled(2 * block, 'a')},
  };
  std::string many;
  for (int i = 0; many.size() < 3 * block; ++i) many += std::to_string(i * 7919 % 100003) + " 1.5 2\n";
  cases.push_back({"many short lines", many});
  test::TempFolder dir("numberfile_lines");
  for (const auto& [name, text] : cases) {
    test::write_file(dir.file("l.txt"), text);
    // The usual block, the triangle readers' MiB and a tiny one that most
    // lines run past.
    for (std::size_t size : {block, std::size_t{1} << 20, std::size_t{7}}) {
      SCOPED_TRACE(std::string(name) + ", block of " + std::to_string(size));
      std::FILE* f = open_for_reading(dir.file("l.txt"));
      ASSERT_NE(f, nullptr);
      block_lines lines(f, size);
      std::vector<std::string> got;
      for (std::string_view line; lines.next(line);) got.emplace_back(line);
      EXPECT_FALSE(lines.failed());
      std::fclose(f);
      EXPECT_EQ(got, split_lines(text));
    }
  }
}

// The usual line is read at once, with the values and the count check_line
// gives; any other line is left to check_line.
TEST(NumberFile, PlainRecordsAreWhatCheckLineReads) {
  const record_rule rule{"Point file", 3};
  struct Case {
    const char* line;
    bool plain;
    int decimals;
  } cases[] = {
      {"1 2 3", true, 0},
      {"  744405.627\t4059351.435 439.742  \r", true, 3},
      {"-0 -0.5 .25", true, 2},
      {"5. 0.0000001 123456789012345", false, 7},  // beyond a survey's range
      {"5. 0.0000001 12345", true, 7},
      {"1000000000 2 3", true, 0},
      {"1000000000.000001 2 3", false, 0},  // beyond 1e9: check_line's fault
      {"1e3 2 3", false, 0},
      {"+1 2 3", false, 0},
      {"1 2", false, 0},
      {"1 2 3 4", false, 0},
      {"1 2 3x", false, 0},
      {"1,2,3", false, 0},
      {"1234567890123456 2 3", false, 0},  // 16 digits
      {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    double plain[3] = {}, checked[3] = {};
    int decimals = -1;
    ASSERT_EQ(plain_record(c.line, 3, rule.limit, plain, decimals), c.plain);
    if (!c.plain) continue;
    EXPECT_EQ(decimals, c.decimals);
    ASSERT_EQ(check_line(c.line, rule, checked).fault, line_fault::none);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(plain[i], checked[i]);
      EXPECT_EQ(std::signbit(plain[i]), std::signbit(checked[i]));
    }
  }
}

// A plain decimal of at most six places within a survey's range prints as
// "%lf" to a text that reads back as the same double: it is its own printed
// form, which lets the sort skip printing it.
TEST(NumberFile, PlainDecimalsOfSixPlacesAreTheirOwnPrintedForm) {
  std::mt19937_64 gen(17);
  std::uniform_int_distribution<int> places(0, 6), sign(0, 9);
  for (int i = 0; i < 300000; ++i) {
    const int k = places(gen);
    long long scale = 1;
    for (int d = 0; d < k; ++d) scale *= 10;
    // Up to 9 digits before the point: within 1e9.
    const long long units = static_cast<long long>(gen() % static_cast<unsigned long long>(1000000000LL * scale));
    char text[64];
    const char* minus = sign(gen) < 4 ? "-" : "";
    if (k == 0) {
      std::snprintf(text, sizeof text, "%s%lld", minus, units);
    } else {
      std::snprintf(text, sizeof text, "%s%lld.%0*lld", minus, units / scale, k, units % scale);
    }
    double values[3];
    int decimals = -1;
    ASSERT_TRUE(plain_record(std::string(text) + " 0 0", 3, 1e9, values, decimals)) << text;
    ASSERT_EQ(decimals, k);
    const double back = through_lf(values[0]);
    ASSERT_EQ(std::memcmp(&back, &values[0], sizeof back), 0) << text;
  }
}

// What the number reader does with one field that a record check accepts:
// it takes it whole, or stops inside it and then meets text.
TEST(NumberFile, NumberReaderTakesEveryCheckedFieldButHexadecimal) {
  test::TempFolder dir("numberfile_takes");
  for (const char* field : {"1", "-0", "+1.5", "+.5", "5.", "-2.5E-3", "1e-400", "12345678901234567890",
                            "0x1p3", "+0x10", "-0X1.8P1"}) {
    SCOPED_TRACE(field);
    double v = 0;
    ASSERT_TRUE(number_field(field, v));
    test::write_file(dir.file("f.txt"), std::string(field) + "\n");
    number_reader in;
    ASSERT_TRUE(in.open(dir.file("f.txt")));
    const bool first = in.read(&v, 1) == number_read_status::complete;
    const bool whole = first && in.read(&v, 1) == number_read_status::at_end;
    EXPECT_EQ(number_reader_takes(field), whole);
  }
  EXPECT_FALSE(number_reader_takes("0x1p3"));
  EXPECT_TRUE(number_reader_takes("+1.5"));
}

}  // namespace
}  // namespace terrain
