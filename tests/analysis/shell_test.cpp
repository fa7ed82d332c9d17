// The shells of zt and ztxcut, loaded into the host as it loads them: the
// function table defined at load, the answers to the host's messages, and
// function codes outside the table.
#include <gtest/gtest.h>

#include <string>

#include "casenames.h"
#include "sds.h"
#include "session.h"

namespace {

using testcases::PrintTo;

using cadhost::S;

struct plugin_case {
  const char* name;
  const char* path;
  std::vector<std::pair<std::string, int>> functions;  // LISP name, code
};

class Shell : public testing::TestWithParam<plugin_case> {
 protected:
  cadhost::app* load() {
    const plugin_case& c = GetParam();
    cadhost::app* a = S().findapp(c.name);
    if (a) return a;
    std::string error;
    a = S().load(c.path, error);
    EXPECT_NE(a, nullptr) << error;
    return a;
  }

  // Sends kInvkSubrMsg as a call of function `code`; answers the entry
  // point's answer, what the call printed, and whether a LISP result was set.
  int call(cadhost::app* a, int code, std::string& printed, bool& result_set) {
    cadhost::callframe fr;
    fr.funcode = code;
    S().frames.push_back(fr);
    testing::internal::CaptureStdout();
    int rc = a->send(kInvkSubrMsg);
    printed = testing::internal::GetCapturedStdout();
    result_set = S().frames.back().result.has_value() || S().frames.back().voided;
    S().frames.pop_back();
    return rc;
  }
};

TEST_P(Shell, DefinesEveryEntryUnderItsPosition) {
  load();
  for (const auto& [name, code] : GetParam().functions) {
    cadhost::funcdef* f = S().findfunction(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->code, code) << name;
  }
}

TEST_P(Shell, AnswersTheHostsMessages) {
  cadhost::app* a = load();
  EXPECT_EQ(a->send(kUnloadAppMsg), kRetError);  // declines to be unloaded
  for (int msg : {0, 3, 4, 6, 7, 8, 9, 13, 16, 17}) EXPECT_EQ(a->send(msg), 0) << msg;
  EXPECT_EQ(a->send(18), kRetError);
  EXPECT_EQ(a->send(-1), kRetError);  // taken as unsigned: above 17
  // Still usable after the refused unload.
  EXPECT_NE(S().findfunction(GetParam().functions.front().first), nullptr);
}

TEST_P(Shell, ReportsAFunctionCodeOutsideTheTable) {
  cadhost::app* a = load();
  int beyond = static_cast<int>(GetParam().functions.size());
  for (int code : {beyond, -1}) {
    std::string printed;
    bool result_set = true;
    EXPECT_EQ(call(a, code, printed, result_set), 0);
    EXPECT_EQ(printed, "[error] Received nonexistent function code.\n") << code;
    EXPECT_FALSE(result_set);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, Shell,
    testing::Values(plugin_case{"zt", ZT_PLUGIN, {{"ztvol", 0}, {"ztvolm", 1}}},
                    plugin_case{"ztxcut",
                               ZTXCUT_PLUGIN,
                               {{"c:ztxcut", 0}, {"ztxcut", 1}, {"ztfel", 2}, {"c:ztfel", 3}}}),
    testcases::ByName());

}  // namespace
