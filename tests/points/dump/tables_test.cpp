// ZTQXptdump and ZTptdumpa loaded into the host library as cadhost loads
// them: what each defines on which message, what a closed drawing takes
// with it, and function codes outside the release-15 table.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "aced.h"
#include "session.h"

namespace {

using cadhost::S;

cadhost::app* loaded(const char* name, const char* path) {
  if (!S().current) S().newdocument();
  if (cadhost::app* a = S().findapp(name)) return a;
  std::string error;
  cadhost::app* a = S().load(path, error);
  EXPECT_NE(a, nullptr) << error;
  return a;
}

// Sends `msg` for drawing `doc`, as the host does when it opens or closes it.
int send_for(cadhost::app* a, cadhost::document* doc, int msg) {
  S().defining = doc;
  int rc = a->send(msg);
  S().defining = nullptr;
  return rc;
}

const cadhost::funcdef* defined_in(cadhost::document* doc, const std::string& name) {
  auto it = doc->functions.find(name);
  return it == doc->functions.end() ? nullptr : &it->second;
}

// Each name is defined in the drawing under its position in `names`, called
// directly by the host (release 18) or through kInvkSubrMsg (release 15).
void expect_defined(cadhost::document* doc, std::initializer_list<const char*> names, bool direct) {
  int code = 0;
  for (const char* name : names) {
    const cadhost::funcdef* f = defined_in(doc, name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->code, code++) << name;
    EXPECT_EQ(f->direct != nullptr, direct) << name;
  }
}

// A kInvkSubrMsg for function `code`: the entry point's answer, what was
// printed, whether a LISP result was set.
int invoke(cadhost::app* a, int code, std::string& printed, bool& resultset) {
  cadhost::callframe fr;
  fr.funcode = code;
  S().frames.push_back(fr);
  testing::internal::CaptureStdout();
  int rc = a->send(kInvkSubrMsg);
  printed = testing::internal::GetCapturedStdout();
  resultset = S().frames.back().result.has_value() || S().frames.back().voided;
  S().frames.pop_back();
  return rc;
}

TEST(Release18, AddsBothCommandsToTheStackInTableOrder) {
  cadhost::app* a = loaded("ZTQXptdump", ZTQXPTDUMP_PLUGIN);
  EXPECT_TRUE(a->unlocked);
  EXPECT_TRUE(a->mdiaware);
  std::vector<const cadhost::stackcommand*> mine;
  for (const auto& c : S().commands)
    if (c.owner == a) mine.push_back(&c);
  ASSERT_EQ(mine.size(), 2u);
  const char* names[2][2] = {{"_ptdump", "ptdump"}, {"_ztexpro", "ztexpro"}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(mine[i]->group, "ZTQXptdump");
    EXPECT_EQ(mine[i]->global, names[i][0]);
    EXPECT_EQ(mine[i]->local, names[i][1]);
    EXPECT_EQ(mine[i]->flags, ACRX_CMD_TRANSPARENT);
    EXPECT_NE(mine[i]->fn, nullptr);
  }
}

TEST(Release18, DefinesTheLispFunctionsPerDrawingAndWithdrawsThemOnClose) {
  cadhost::app* a = loaded("ZTQXptdump", ZTQXPTDUMP_PLUGIN);
  cadhost::document* first = S().current;
  cadhost::document& second = S().newdocument();
  EXPECT_EQ(send_for(a, &second, kLoadDwgMsg), kRetOK);
  for (cadhost::document* doc : {first, &second}) expect_defined(doc, {"ptdump", "ztexpro"}, true);
  // Closing the second drawing withdraws them there only; the typed
  // commands stay.
  EXPECT_EQ(send_for(a, &second, kUnloadDwgMsg), kRetOK);
  EXPECT_EQ(defined_in(&second, "ptdump"), nullptr);
  EXPECT_EQ(defined_in(&second, "ztexpro"), nullptr);
  EXPECT_NE(defined_in(first, "ptdump"), nullptr);
  EXPECT_NE(defined_in(first, "ztexpro"), nullptr);
  EXPECT_TRUE(S().hascommand("ptdump"));
  EXPECT_TRUE(S().hascommand("_ztexpro"));
  S().current = first;
}

TEST(Release18, UnloadRemovesTheCommandsAndAnswersOk) {
  cadhost::app* a = loaded("ZTQXptdump", ZTQXPTDUMP_PLUGIN);
  EXPECT_EQ(a->send(kUnloadAppMsg), kRetOK);
  EXPECT_FALSE(S().hascommand("ptdump"));
  EXPECT_FALSE(S().hascommand("_ztexpro"));
  EXPECT_EQ(a->send(kInitAppMsg), kRetOK);  // back for the other tests
  EXPECT_TRUE(S().hascommand("ptdump"));
}

TEST(Release15, DefinesBothCommandsForEveryDrawingOpened) {
  cadhost::app* a = loaded("ZTptdumpa", ZTPTDUMPA_PLUGIN);
  EXPECT_TRUE(a->unlocked);
  EXPECT_TRUE(a->mdiaware);
  for (const auto& c : S().commands) EXPECT_NE(c.owner, a) << "no command table";
  cadhost::document* first = S().current;
  cadhost::document& second = S().newdocument();
  EXPECT_EQ(send_for(a, &second, kLoadDwgMsg), kRetOK);
  for (cadhost::document* doc : {first, &second})
    expect_defined(doc, {"c:ptdump", "c:ztexpro"}, false);
  // Closing a drawing and unloading withdraw nothing.
  EXPECT_EQ(send_for(a, &second, kUnloadDwgMsg), kRetOK);
  EXPECT_EQ(a->send(kUnloadAppMsg), kRetOK);
  for (cadhost::document* doc : {first, &second})
    expect_defined(doc, {"c:ptdump", "c:ztexpro"}, false);
  for (int msg : {0, 6, 7, 8, 9, 13, 16, 17}) EXPECT_EQ(a->send(msg), kRetOK) << msg;
  S().current = first;
}

// A code outside the table runs nothing and sets no result: release 18
// passes over it silently, release 15 reports it on the error line.
TEST(BothReleases, RunNothingForACodeOutsideTheTable) {
  const struct {
    const char* name;
    const char* path;
    const char* printed;
  } plugins[] = {
      {"ZTQXptdump", ZTQXPTDUMP_PLUGIN, ""},
      {"ZTptdumpa", ZTPTDUMPA_PLUGIN, "[error] Received nonexistent function code.\n"},
  };
  for (const auto& p : plugins) {
    cadhost::app* a = loaded(p.name, p.path);
    for (int code : {2, -1}) {
      std::string printed;
      bool resultset = true;
      EXPECT_EQ(invoke(a, code, printed, resultset), kRetOK) << p.name;
      EXPECT_EQ(printed, p.printed) << p.name << " " << code;
      EXPECT_FALSE(resultset) << p.name << " " << code;
    }
  }
}

}  // namespace
