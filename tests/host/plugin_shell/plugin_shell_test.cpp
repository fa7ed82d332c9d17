// The plug-in shell over a family that records the host calls it makes: the
// firewall's one message form, defining a table under its codes, and running
// the called function with its arguments and LISP result.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "plugin_shell.h"

namespace {

using plugin_shell::arguments;
using plugin_shell::funcentry;
using plugin_shell::lisp_result;
using plugin_shell::unknown_code;

// Every host call made by the shell lands in these static members, so a test reads what happened
// straight from the struct after each call and must call reset() first to start from zero.
struct recording_family {
  using char_type = char;
  // Collects each text passed to fail, in order; tests compare the whole vector, so one extra or
  // missing report fails them.
  static inline std::vector<std::string> errorlines;
  static inline std::vector<std::pair<std::string, int>> defined;
  static inline int called = 0;
  // fetched counts getargs calls, released counts release calls and nils counts retnil calls;
  // together they show whether each list fetched was also freed.
  static inline int fetched = 0, released = 0, nils = 0;

  static void reset() {
    errorlines.clear();
    defined.clear();
    called = fetched = released = nils = 0;
  }
  static void fail(const std::string& text) { errorlines.push_back(text); }
  static int defun(const char* name, int code) {
    defined.emplace_back(name, code);
    return RTNORM;
  }
  // The code the shell asks for is whatever a test stored in called, which picks the table entry
  // run_function looks for.
  static int funcode() { return called; }
  static resbuf* getargs() {
    ++fetched;
    // Each call allocates a new list that only release deletes, so a balanced run ends with
    // fetched equal to released.
    return new resbuf;
  }
  static int release(resbuf* list) {
    ++released;
    delete list;
    return RTNORM;
  }
  static int retnil() {
    ++nils;
    return RTNORM;
  }
};
using family = recording_family;

// What the handler saw: whether it got an argument list, and the counts of
// fetched and released lists at that moment.
struct seen {
  bool args = false;
  // -1 means no handler ran; a handler always overwrites both with counts of zero or more.
  int fetched = -1, released = -1;
};
// A global, because handlers are plain function pointers with no place to store state; SetUp and
// each loop case clear it.
seen last;

int looks(const resbuf* args) {
  // Copies the counters at the moment of the call, so a test can tell that the list was released
  // only after the handler returned.
  last = {args != nullptr, family::fetched, family::released};
  // run_function hands this 7 back unchanged, which is how the tests see that the handler's result
  // passes through.
  return 7;
}
// The firewall is expected to report this text after its prefix, as "srf: the triangle file is
// locked".
int throws(const resbuf*) { throw std::runtime_error("the triangle file is locked"); }

// An entry with only a name and a handler takes its position as its code (0 and 1); the others
// give theirs explicitly, which leaves gaps at 2 to 4, 6 to 8, 10, 11 and anything above 12.
const funcentry<char> table[] = {
    {"first", looks},                                                // code 0
    {"c:second", looks},                                             // code 1
    {"c:command", looks, 5, arguments::fetched, lisp_result::nil},   // code 5
    {"ownlist", looks, 9, arguments::unread, lisp_result::own},      // code 9
    {"broken", throws, 12},                                          // code 12
};

class Shell : public testing::Test {
 protected:
  void SetUp() override {
    family::reset();
    last = {};
  }
};

TEST_F(Shell, FirewallReportsEveryExceptionInOneFormAndAnswersTheFallback) {
  struct {
    void (*body)();
    const char* line;
  } cases[] = {
      {[] { throw std::bad_alloc(); }, "zt: out of memory; the command ended."},
      {[] { throw std::runtime_error("disk full"); }, "zt: disk full"},
      {[] { throw 42; }, "zt: internal error"},
  };
  for (const auto& c : cases) {
    family::reset();
    // The second argument is the fallback the firewall returns when the body throws; every case
    // expects -1 and exactly one report line.
    int rc = plugin_shell::firewall<family>("zt", -1, [&] {
      c.body();
      return 0;
    });
    EXPECT_EQ(rc, -1) << c.line;
    EXPECT_EQ(family::errorlines, std::vector<std::string>{c.line});
  }
  family::reset();
  // When nothing is thrown, the body's own result comes back and nothing is reported.
  EXPECT_EQ(plugin_shell::firewall<family>("zt", -1, [] { return 3; }), 3);
  EXPECT_TRUE(family::errorlines.empty());
}

TEST_F(Shell, DefinesEveryEntryInTableOrderUnderItsCode) {
  EXPECT_EQ(plugin_shell::define_functions<family>(table), RTNORM);
  const std::vector<std::pair<std::string, int>> expected = {
      {"first", 0}, {"c:second", 1}, {"c:command", 5}, {"ownlist", 9}, {"broken", 12}};
  EXPECT_EQ(family::defined, expected);
}

TEST_F(Shell, RunsTheCalledHandlerWithItsArgumentsAndResult) {
  struct {
    int code;
    bool args;
    int nils;
  } cases[] = {
      {0, true, 0},  // by position: arguments fetched, the host's default result
      {1, true, 0},
      {5, true, 1},  // nil set after the handler
      {9, false, 0}, // arguments left unread, the handler sets its own result
  };
  for (const auto& c : cases) {
    family::reset();
    last = {};
    family::called = c.code;
    // reset() zeroes called, so it is set again after the reset to pick the entry.
    EXPECT_EQ(plugin_shell::run_function<family>(table, unknown_code::reported), 7) << c.code;
    EXPECT_EQ(last.args, c.args) << c.code;
    // A fetched list is released after the handler returned, never before.
    EXPECT_EQ(last.released, 0) << c.code;
    EXPECT_EQ(family::fetched, c.args ? 1 : 0) << c.code;
    // Holds both ways: a list that was fetched is freed once, and none is freed when none was
    // fetched.
    EXPECT_EQ(family::released, family::fetched) << c.code;
    EXPECT_EQ(family::nils, c.nils) << c.code;
    EXPECT_TRUE(family::errorlines.empty()) << c.code;
  }
}

TEST_F(Shell, ACodeOutsideTheTableRunsNothingAndIsReportedOrPassedOver) {
  // Under either policy an unknown code yields RTERROR and runs no handler; only the reported
  // policy writes the fixed line.
  for (auto unknown : {unknown_code::reported, unknown_code::silent}) {
    // 2 falls in a gap between codes, -1 lies below every code and 13 lies above the highest.
    for (int code : {2, -1, 13}) {
      family::reset();
      last = {};
      family::called = code;
      EXPECT_EQ(plugin_shell::run_function<family>(table, unknown), RTERROR);
      EXPECT_EQ(last.fetched, -1) << "no handler runs";
      EXPECT_EQ(family::fetched + family::nils, 0);
      std::vector<std::string> expected;
      if (unknown == unknown_code::reported) expected = {"Received nonexistent function code."};
      EXPECT_EQ(family::errorlines, expected) << code;
    }
  }
}

TEST_F(Shell, AHandlerThatThrowsStillHasItsArgumentsReleased) {
  family::called = 12;
  // The handler for 12 throws inside run_function; the firewall catches it and returns its
  // fallback 0, and the list fetched for the handler must still be released on the way out.
  int rc = plugin_shell::firewall<family>("srf", 0, [] {
    return plugin_shell::run_function<family>(table, unknown_code::silent);
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(family::fetched, 1);
  EXPECT_EQ(family::released, 1);
  EXPECT_EQ(family::errorlines, std::vector<std::string>{"srf: the triangle file is locked"});
}

}  // namespace
