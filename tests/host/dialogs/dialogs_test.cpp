// The DCL dialog engine: parsing, tiles, the dialog loop driven by input
// lines, and the dialog file of the terrain model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "aced.h"
#include "call_stack.h"
#include "dcl_parser.h"
#include "fakehost.h"
#include "sds.h"

namespace fs = std::filesystem;
using cadhost::mark;

namespace {

// What an action saw: which recorder (one per tile in a test), the packet's
// value and reason, and the dialog handle.
struct fired {
  // The N of the rec<N> or rec8<N> that recorded this call, so a test can tell which tile's action
  // fired.
  int who;
  std::string value;
  // In these tests, 2 when an edit box's text changed and 1 for presses and other changes.
  int reason;
  void* dialog;
};
// Global because the callbacks are plain function pointers with no user data; SetUp clears it for
// each test.
std::vector<fired> g_fired;

// Each N gives a distinct function pointer. The wide packet value is narrowed so it compares with
// 8-bit literals.
template <int N>
void rec(sds_callback_packet* p) {
  g_fired.push_back({N, narrow(p->value), p->reason, p->dialog});
}
// The 8-bit callback of the ads twins keeps the value bytes as they are, so UTF-8 input can be
// compared directly.
template <int N>
void rec8(ads_callback_packet* p) {
  g_fired.push_back({N, p->value, p->reason, p->dialog});
}

// The engine's test dialogs: a prototype, a prototype cluster used by name,
// nesting, both comment forms, string escapes, numbers and booleans.
const char* const form_dcl = R"DCL(// dialogs for the engine's tests
/* a block comment
   over two lines */
numbox : edit_box { edit_width = 10; value = "7"; }
flags : row {
  : toggle { key = "t1"; label = "First"; }
  : toggle { key = "t2"; value = "1"; }   // preset on
}
form : dialog {
  label = "Form";
  : numbox { key = "a"; }
  : numbox { key = "b"; value = "say \"hi\" C:\\dir\\"; is_enabled = false; }
  flags;
  : boxed_radio_column { key = "pick"; value = "r2"; label = "Pick one";
    : radio_button { key = "r1"; }
    : radio_button { key = "r2"; }
    : radio_button { key = "r3"; }
  }
  : radio_row { : radio_button { key = "s1"; value = "1"; } : radio_button { key = "s2"; } }
  : button { key = "go"; label = "Go"; width = 12.5; height = 2; fixed_width = true; mnemonic = "G"; }
  : text { key = "note"; label = "Note text"; }
  : column { key = "group"; : edit_box { key = "inner"; } spacer_1; }
  : button { key = "quit"; label = "Quit"; is_cancel = true; }
  : popup_list { key = "units"; value = "0"; }
  spacer;
  ok_cancel;
  errtile;
}
small : dialog { label = "Small"; ok_only; }
noexit : dialog { : edit_box { key = "x"; } }
)DCL";

// Each test gets a fresh fake host and its own temporary folder, registered as a support folder so
// that dialog files written there load by bare name. TearDown unloads every id that load recorded
// and removes the folder.
class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    fakehost::reset();
    g_fired.clear();
    // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array, not a string
    // literal.
    char tmpl[] = "/tmp/dcltest-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // This must come after reset, because reset also forgets the support folders.
    fakehost::add_support_dir(dir_);
  }
  void TearDown() override {
    for (int id : loaded_) dlg_unload_dialog(id);
    fs::remove_all(dir_);
  }

  void write(const std::string& name, const std::string& text) {
    // Binary mode writes the text byte for byte. The temporary stream closes at the end of the
    // statement, so the file is complete before load reads it.
    std::ofstream(fs::path(dir_) / name, std::ios::binary) << text;
  }

  // The id is recorded even when the load fails, because EXPECT does not stop the test; TearDown
  // then unloads it.
  int load(const std::string& name, const std::string& text) {
    write(name, text);
    int id = 0;
    EXPECT_EQ(dlg_load_dialog(widen(name).c_str(), &id), RTNORM);
    loaded_.push_back(id);
    return id;
  }

  // EXPECT is used instead of ASSERT because gtest's ASSERT macros can only be used in functions
  // that return void.
  sds_hdlg open(int id, const wchar_t* name) {
    sds_hdlg h = nullptr;
    EXPECT_EQ(dlg_new_dialog(name, id, nullptr, &h), RTNORM);
    EXPECT_NE(h, nullptr);
    return h;
  }

  sds_hdlg form() { return open(load("form.dcl", form_dcl), L"form"); }

  static std::string get(sds_hdlg h, const wchar_t* key, int capacity = 512) {
    // The buffer is filled with '#' one past the capacity. If the engine left out the terminator,
    // the '#' characters would show up in the narrowed result.
    std::vector<wchar_t> buf(static_cast<size_t>(capacity) + 1, L'#');
    EXPECT_EQ(dlg_get_tile(h, key, buf.data(), capacity), RTNORM) << narrow(key);
    return narrow(buf.data());
  }

  // Runs the dialog on these input lines; answers its status.
  static int run(sds_hdlg h, std::vector<std::string> lines) {
    // Any lines a previous run left unread are replaced.
    fakehost::set_input(std::move(lines));
    // The -99 value shows whether dlg_start_dialog wrote a status at all.
    int status = -99;
    EXPECT_EQ(dlg_start_dialog(h, &status), RTNORM);
    return status;
  }

  static std::vector<std::string> dialog_lines() { return fakehost::lines_of(mark::dialog); }

  // The values a tile showed in the "?" listings of the transcript, in order.
  static std::vector<std::string> listed(const std::string& key) {
    std::vector<std::string> out;
    // The rfind at position 0 is a prefix test, so "pick=r1" yields "r1" while "r1=0" does not
    // match the key "r".
    for (const std::string& l : dialog_lines())
      if (l.rfind(key + "=", 0) == 0) out.push_back(l.substr(key.size() + 1));
    return out;
  }

  std::string dir_;
  std::vector<int> loaded_;
};

TEST_F(Dialogs, ParsesPrototypesNestingCommentsAndEscapes) {
  sds_hdlg h = form();
  EXPECT_EQ(get(h, L"a"), "7");                      // from the prototype numbox
  EXPECT_EQ(get(h, L"b"), "say \"hi\" C:\\dir\\");  // the instance's value wins, escapes read
  EXPECT_EQ(get(h, L"t1"), "0");                     // toggles start at 0
  EXPECT_EQ(get(h, L"t2"), "1");
  EXPECT_EQ(get(h, L"pick"), "r2");  // the cluster's value chose its button
  EXPECT_EQ(get(h, L"r2"), "1");
  EXPECT_EQ(get(h, L"note"), "Note text");  // a text's value is its label
  EXPECT_EQ(get(h, L"inner"), "");

  // "?" lists every tile as key=value in file order; cancel then ends the dialog with status 0.
  run(h, {"?", "cancel"});
  // The flags tiles come in through the prototype used by name. ok_cancel and errtile add accept,
  // cancel and error, while spacers list nothing. A disabled tile carries "(disabled)".
  std::vector<std::string> expected = {
      "open: form", "a=7", "b=say \"hi\" C:\\dir\\ (disabled)", "t1=0", "t2=1", "pick=r2", "r1=0",
      "r2=1",       "r3=0", "s1=1", "s2=0", "go=", "note=Note text", "group=", "inner=", "quit=",
      "units=0",    "accept=", "cancel=", "error=", "done: form, status 0"};
  EXPECT_EQ(dialog_lines(), expected);
}

TEST_F(Dialogs, SyntaxErrorsFailTheLoadNamingFileAndLine) {
  std::string deep = "d : dialog {\n";
  for (int i = 0; i < 100000; ++i) deep += ": row { ";
  struct bad {
    const char* what;
    const char* source;
    int line;
    const char* message;
  };
  const bad cases[] = {
      {"missing semicolon", "d : dialog {\n  label = \"x\"\n  ok_cancel;\n}\n", 2,
       "expected ';' after the value of attribute \"label\", found \"ok_cancel\""},
      {"unknown tile type", "d : dialog {\n  : widget { key = \"w\"; }\n}\n", 2,
       "unknown tile type \"widget\""},
      {"unterminated string", "d : dialog {\n  label = \"open;\n}\n", 2, "string without its closing quote"},
      {"unclosed brace", "d : dialog {\n  ok_cancel;\n", 3, "the '{' of line 1 is never closed"},
      {"unclosed comment", "/* no end\n\nd : dialog { }\n", 1, "comment opened with /* is never closed"},
      {"predefined redefined", "\nbutton : dialog { }\n", 2, "\"button\" is a predefined tile and cannot be redefined"},
      {"defined twice", "d : dialog { }\nd : dialog { }\n", 2, "\"d\" is defined twice (first on line 1)"},
      {"stray character", "d : dialog { # }\n", 1, "unexpected character '#'"},
      {"attribute without value", "d : dialog {\n label = ;\n}\n", 2, "expected a value for attribute \"label\""},
      {"missing colon", "d dialog { }\n", 1, "expected ':' after the definition name \"d\""},
      {"definitions in a loop", "a : b { }\nb : a { }\nd : dialog { : a { } }\n", 0, "refer to each other in a loop"},
      {"tiles nested too deep", deep.c_str(), 2, "too deep: tiles nested more than 64 levels"},
  };
  // Each case resets the host so that the single host line checked belongs to this case alone. The
  // reset also drops the support folder, which is why it is added again.
  for (const bad& c : cases) {
    SCOPED_TRACE(c.what);
    fakehost::reset();
    fakehost::add_support_dir(dir_);
    write("bad.dcl", c.source);
    int id = 0;
    EXPECT_EQ(dlg_load_dialog(L"bad.dcl", &id), RTERROR);
    // A failed load leaves a negative id.
    EXPECT_LT(id, 0);
    std::vector<std::string> host = fakehost::lines_of(mark::host);
    ASSERT_EQ(host.size(), 1u);
    std::string prefix = "DCL error in bad.dcl, line ";
    if (c.line > 0) prefix += std::to_string(c.line) + ": " + c.message;
    EXPECT_EQ(host[0].rfind(prefix, 0), 0u) << host[0];
    EXPECT_NE(host[0].find(c.message), std::string::npos) << host[0];
  }
}

// Calls `work` once less than `room` bytes of the stack are left.
void with_stack_left(std::size_t room, const std::function<void()>& work) {
  // The volatile array keeps the compiler from shrinking or merging the frame, so each level
  // really uses stack.
  volatile char used[256];
  used[0] = 0;
  if (cadhost::stack_left() <= room) work();
  else with_stack_left(room, work);
  used[1] = used[0];  // keeps this frame, and its room, to the end
}

// Tiles nested within the limit stop with an error where the stack ends
// rather than overflow it.
TEST(DclReader, NestingStopsWhereTheStackEnds) {
  // 60 levels, opened and closed, stay within the 64-level limit and parse on the normal stack.
  std::string deep = "d : dialog {\n";
  for (int i = 0; i < 60; ++i) deep += ": row { ";
  for (int i = 0; i < 60; ++i) deep += "} ";
  deep += "\n}\n";
  EXPECT_EQ(cadhost::dcl::read_dialogs(deep).count("d"), 1u);
  // 256 KiB, that is 262144 bytes.
  constexpr std::size_t size = std::size_t{256} << 10;
  std::string message;
  // run_on_stack runs the lambda on a stack of this size, so the depth at which the room runs out
  // does not depend on the test runner's stack.
  cadhost::run_on_stack(size, [&] {
    // Room for a couple of levels above what the stack keeps back.
    with_stack_left(size / 4 + 2048, [&] {
      // If nothing is thrown, message stays empty and both checks below fail.
      try {
        cadhost::dcl::read_dialogs(deep);
      } catch (const cadhost::dcl::syntax_error& e) {
        message = e.what();
      }
    });
  });
  EXPECT_EQ(message.rfind("too deep: tiles nested ", 0), 0u) << message;
  EXPECT_NE(message.find("more than the stack holds"), std::string::npos) << message;
}

TEST_F(Dialogs, MissingFileAndUnknownDialogAreRefused) {
  int id = 0;
  EXPECT_EQ(dlg_load_dialog(L"nosuch.dcl", &id), RTERROR);
  EXPECT_EQ(fakehost::lines_of(mark::host), std::vector<std::string>{"dialog file not found: nosuch.dcl"});

  id = load("form.dcl", form_dcl);
  // h starts non-null so the test can see that a failed dlg_new_dialog sets it back to nullptr.
  sds_hdlg h = reinterpret_cast<sds_hdlg>(1);
  EXPECT_EQ(dlg_new_dialog(L"nosuch", id, nullptr, &h), RTERROR);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(fakehost::lines_of(mark::host).back(), "no dialog \"nosuch\" in form.dcl");
  // A prototype is no dialog.
  EXPECT_EQ(dlg_new_dialog(L"numbox", id, nullptr, &h), RTERROR);

  // The extension may be left out, as CAD programs allow.
  int id2 = 0;
  // Loading the same file again gives a second, distinct id.
  EXPECT_EQ(dlg_load_dialog(L"form", &id2), RTNORM);
  EXPECT_NE(id2, id);
  EXPECT_EQ(dlg_unload_dialog(id2), RTNORM);
  // After the first unload, the id refers to nothing: a second unload and any dialog opened from
  // it are refused.
  EXPECT_EQ(dlg_unload_dialog(id2), RTERROR);
  EXPECT_EQ(dlg_new_dialog(L"form", id2, nullptr, &h), RTERROR);
}

TEST_F(Dialogs, GetTileCutsAtCapacity) {
  sds_hdlg h = form();
  // The value has 18 characters.
  ASSERT_EQ(dlg_set_tile(h, L"a", L"123456789012345678"), RTNORM);
  EXPECT_EQ(get(h, L"a", 15), "12345678901234");  // 14 characters and the terminator
  EXPECT_EQ(get(h, L"a", 19), "123456789012345678");
  // Capacity 1 leaves room for the terminator only.
  EXPECT_EQ(get(h, L"a", 1), "");
  wchar_t buf[4] = L"xyz";
  // Capacity 0 is refused outright.
  EXPECT_EQ(dlg_get_tile(h, L"a", buf, 0), RTERROR);
  EXPECT_EQ(dlg_get_tile(h, L"nosuch", buf, 4), RTERROR);
  // Even the failed call for an unknown key wrote an empty string into the buffer.
  EXPECT_EQ(buf[0], L'\0');
  EXPECT_EQ(dlg_set_tile(h, L"nosuch", L"1"), RTERROR);
  EXPECT_EQ(fakehost::lines_of(mark::host).back(), "dialog form has no tile \"nosuch\"");

  // The 8-bit twin cuts bytes, never inside a character.
  ASSERT_EQ(ads_set_tile(h, "a", "ab\xC3\xA9" "c"), RTNORM);  // "abéc"
  char b8[8];
  // In UTF-8 "ab" plus é is 4 bytes, and the terminator makes 5. Capacity 4 therefore stops after
  // "ab", and capacity 5 holds "abé".
  EXPECT_EQ(ads_get_tile(h, "a", b8, 4), RTNORM);
  EXPECT_STREQ(b8, "ab");
  EXPECT_EQ(ads_get_tile(h, "a", b8, 5), RTNORM);
  EXPECT_STREQ(b8, "ab\xC3\xA9");
  EXPECT_EQ(get(h, L"a"), "ab\xC3\xA9" "c");
}

TEST_F(Dialogs, ActionsGetReasonTwoForEditBoxesAndOneForTheRest) {
  sds_hdlg h = form();
  dlg_action_tile(h, L"a", rec<1>);
  dlg_action_tile(h, L"t1", rec<2>);
  dlg_action_tile(h, L"r3", rec<3>);
  dlg_action_tile(h, L"go", rec<4>);
  dlg_action_tile(h, L"units", rec<5>);
  // "t1=1" sets the toggle and a bare "t1" flips it back to 0. A bare "r3" selects that radio
  // button, and "units=2" changes a popup list, which gives reason 1 rather than 2.
  run(h, {"a=12.5", "t1=1", "t1", "r3", "go", "units=2", "cancel"});
  struct want {
    int who;
    const char* value;
    int reason;
  };
  const want expected[] = {{1, "12.5", 2}, {2, "1", 1}, {2, "0", 1}, {3, "1", 1}, {4, "", 1}, {5, "2", 1}};
  ASSERT_EQ(g_fired.size(), std::size(expected));
  for (size_t i = 0; i < g_fired.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g_fired[i].who, expected[i].who);
    EXPECT_EQ(g_fired[i].value, expected[i].value);
    EXPECT_EQ(g_fired[i].reason, expected[i].reason);
    EXPECT_EQ(g_fired[i].dialog, h);
  }
}

// The actions of the next test, as a plug-in writes them.
void check_number(sds_callback_packet* p) {
  if (p->reason != 2) return;
  wchar_t buf[15];
  dlg_get_tile(p->dialog, L"a", buf, 15);
  if (std::wstring(buf).find_first_not_of(L"0123456789.-") != std::wstring::npos) {
    dlg_set_tile(p->dialog, L"a", L"7");
    dlg_set_tile(p->dialog, L"error", L"Value must be numeric.");
  } else {
    dlg_set_tile(p->dialog, L"error", L"");
  }
}
void accept_seven(sds_callback_packet* p) { dlg_done_dialog(p->dialog, 7); }

// "a=abc" fails the check and shows the error. "a=12" clears the error, which adds no transcript
// line. accept then ends the dialog with 7 from inside its action.
TEST_F(Dialogs, TranscriptOfARunWithChecksAndDoneFromAnAction) {
  sds_hdlg h = form();
  dlg_action_tile(h, L"a", check_number);
  dlg_action_tile(h, L"accept", accept_seven);
  EXPECT_EQ(run(h, {"a=abc", "a=12", "accept", "never read"}), 7);
  EXPECT_EQ(fakehost::pending_input(), 1u);  // the dialog ended: nothing more is read
  std::vector<std::string> expected = {"open: form", "error: Value must be numeric.", "done: form, status 7"};
  EXPECT_EQ(dialog_lines(), expected);
  std::vector<std::string> echoed = {"a=abc", "a=12", "accept"};
  EXPECT_EQ(fakehost::lines_of(mark::echo), echoed);
}

// The transcript line drops the trailing newline, and clearing the tile records nothing.
TEST_F(Dialogs, ErrorTileShowsTextWithoutItsLineEnd) {
  sds_hdlg h = form();
  dlg_set_tile(h, L"error", L"File does not exist.\n");
  EXPECT_EQ(get(h, L"error"), "File does not exist.\n");  // the tile keeps the text as set
  dlg_set_tile(h, L"error", L"");  // clearing shows nothing
  dlg_set_tile(h, L"error", L"Value must be positive");
  std::vector<std::string> expected = {"error: File does not exist.", "error: Value must be positive"};
  EXPECT_EQ(dialog_lines(), expected);
}

TEST_F(Dialogs, DisabledTilesRefuseInput) {
  sds_hdlg h = form();
  dlg_action_tile(h, L"a", rec<1>);
  dlg_action_tile(h, L"inner", rec<2>);
  // Mode 1 disables the tile and mode 0 enables it; 9 is no known mode.
  ASSERT_EQ(dlg_mode_tile(h, L"a", 1), RTNORM);
  ASSERT_EQ(dlg_mode_tile(h, L"group", 1), RTNORM);  // a disabled column disables what it holds
  EXPECT_EQ(dlg_mode_tile(h, L"a", 2), RTNORM);       // focus: accepted, nothing to do
  EXPECT_EQ(dlg_mode_tile(h, L"a", 9), RTERROR);
  // b is disabled by is_enabled = false in the file.
  run(h, {"a=5", "inner=x", "b=3", "cancel"});
  EXPECT_TRUE(g_fired.empty());
  std::vector<std::string> expected = {"open: form", "a is disabled: input ignored",
                                       "inner is disabled: input ignored", "b is disabled: input ignored",
                                       "done: form, status 0"};
  EXPECT_EQ(dialog_lines(), expected);

  // Enabling after disabling restores input, and mode 0 also enables a tile the file disabled. The
  // "?" line only lists and fires no action.
  h = form();
  dlg_action_tile(h, L"a", rec<1>);
  dlg_mode_tile(h, L"a", 1);
  dlg_mode_tile(h, L"a", 0);
  dlg_mode_tile(h, L"b", 0);  // disabled in the file, enabled by the plug-in
  run(h, {"a=5", "b=3", "?", "cancel"});
  ASSERT_EQ(g_fired.size(), 1u);
  EXPECT_EQ(g_fired[0].value, "5");
}

TEST_F(Dialogs, RadioButtonsOfAGroupExcludeEachOther) {
  sds_hdlg h = form();
  dlg_action_tile(h, L"pick", rec<9>);  // the cluster's action serves buttons without one
  // A bare "r1" and "r3=1" both select within the pick cluster, whose action fires with the chosen
  // key as its value. "s2" belongs to the radio_row group, so it does not fire pick's action; that
  // is why only two calls are recorded.
  run(h, {"r1", "?", "r3=1", "s2", "?", "cancel"});
  EXPECT_EQ(listed("pick"), (std::vector<std::string>{"r1", "r3"}));
  EXPECT_EQ(listed("r1"), (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(listed("r2"), (std::vector<std::string>{"0", "0"}));
  EXPECT_EQ(listed("r3"), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(listed("s1"), (std::vector<std::string>{"1", "0"}));  // another group
  EXPECT_EQ(listed("s2"), (std::vector<std::string>{"0", "1"}));
  ASSERT_EQ(g_fired.size(), 2u);
  EXPECT_EQ(g_fired[0].value, "r1");
  EXPECT_EQ(g_fired[1].value, "r3");
  EXPECT_EQ(g_fired[1].reason, 1);

  // The plug-in's set_tile keeps the group consistent as well.
  h = form();
  dlg_set_tile(h, L"r1", L"1");
  EXPECT_EQ(get(h, L"r2"), "0");
  EXPECT_EQ(get(h, L"pick"), "r1");
  // Setting the cluster's value to a button key selects that button and clears the others.
  dlg_set_tile(h, L"pick", L"r3");
  EXPECT_EQ(get(h, L"r1"), "0");
  EXPECT_EQ(get(h, L"r3"), "1");
}

TEST_F(Dialogs, OkAndCancelWithoutActionsEndTheDialog) {
  struct endcase {
    const wchar_t* dialog;
    std::vector<std::string> input;
    int status;
  };
  const endcase cases[] = {
      {L"form", {"accept"}, 1},
      {L"form", {"cancel"}, 0},
      {L"form", {"quit"}, 0},        // an is_cancel button
      {L"form", {""}, 1},            // Enter presses the default button
      {L"form", {"*cancel*"}, 0},    // Esc presses the cancel button
      {L"form", {"*CANCEL*"}, 0},
      {L"small", {"accept"}, 1},     // ok_only: its OK is also the cancel button
      {L"small", {"*cancel*"}, 1},
      {L"noexit", {"*cancel*"}, 0},  // Esc closes even a dialog without buttons
  };
  // The file is loaded once; each case opens a new dialog from the same id.
  int id = load("form.dcl", form_dcl);
  for (const endcase& c : cases) {
    SCOPED_TRACE(narrow(c.dialog) + " " + c.input[0]);
    EXPECT_EQ(run(open(id, c.dialog), c.input), c.status);
    // Each single input line is consumed by the dialog.
    EXPECT_EQ(fakehost::pending_input(), 0u);
  }
}

TEST_F(Dialogs, EndOfInputCancelsWithoutRunningAnAction) {
  sds_hdlg h = form();
  dlg_action_tile(h, L"cancel", rec<1>);
  // The input runs out after "a=3". The dialog closes with status 0, and cancel's own action is
  // not run.
  EXPECT_EQ(run(h, {"a=3"}), 0);
  EXPECT_TRUE(g_fired.empty());
  EXPECT_EQ(dialog_lines().back(), "done: form, status 0 (end of input)");
  // The handle is gone with the dialog.
  EXPECT_EQ(dlg_set_tile(h, L"a", L"1"), RTERROR);
  EXPECT_EQ(dlg_start_dialog(h, nullptr), RTERROR);
  // A new dialog from the same file gets a handle different from the ended one.
  EXPECT_NE(open(loaded_[0], L"form"), h);  // handles are not given out again
}

TEST_F(Dialogs, InputTheDialogCannotTakeIsReportedAndTheDialogGoesOn) {
  sds_hdlg h = form();
  // Each refused line is reported and the dialog keeps reading; accept still ends it with 1.
  run(h, {"nosuch=1", "two words", "=5", "go=1", "a", "t1=yes", "note=x", "accept"});
  std::vector<std::string> expected = {
      "open: form",
      "no tile \"nosuch\" in form: input ignored",
      "not a dialog action: \"two words\": use key=value, key or ?",
      "not a dialog action: \"=5\": use key=value, key or ?",
      "go is a button: press it with a bare go",
      "a is an edit box: type a=text",
      "t1 takes 1 or 0: input ignored",
      "note cannot be changed by the user: input ignored",
      "done: form, status 1"};
  EXPECT_EQ(dialog_lines(), expected);
  // noexit has no default button, so an empty line (Enter) is refused. The input then runs out,
  // giving status 0.
  EXPECT_EQ(run(open(loaded_[0], L"noexit"), {""}), 0);
  // The first run's lines come first, then "open: noexit", then the refusal.
  EXPECT_EQ(dialog_lines()[expected.size() + 1], "no default button in noexit: use key=value, key or ?");
}


// From a script, a line the dialog cannot take ends the input there: the
// dialog closes as at the end of input and no later line is read.
TEST_F(Dialogs, InputTheDialogCannotTakeStopsAScript) {
  // Each line is paired with the message the stopping host records. Compared with the non-script
  // run, it lacks the trailing ": input ignored".
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"nosuch=1", "no tile \"nosuch\" in form"},
      {"two words", "not a dialog action: \"two words\": use key=value, key or ?"},
      {"b=2", "b is disabled"},
      {"t1=yes", "t1 takes 1 or 0"},
      {"go=1", "go is a button: press it with a bare go"},
  };
  for (const auto& [line, why] : refused) {
    fakehost::reset();
    fakehost::add_support_dir(dir_);
    // With stopping on, the refused line empties the queue, so "accept" and "after" are never read
    // and accept's action never fires.
    fakehost::set_stopping(true);
    g_fired.clear();
    sds_hdlg h = form();
    dlg_action_tile(h, L"accept", rec<1>);
    EXPECT_EQ(run(h, {"a=3", line, "accept", "after"}), 0) << line;
    EXPECT_EQ(fakehost::pending_input(), 0u) << line;
    EXPECT_EQ(fakehost::lines_of(mark::host), std::vector<std::string>{"script:" + why});
    EXPECT_EQ(dialog_lines().back(), "done: form, status 0 (end of input)") << line;
    ASSERT_EQ(g_fired.size(), 0u) << line;
  }
}
// An action that reads the next input line itself, as the host's file
// dialog does, and then opens a second dialog on top of the first.
int g_nested_status = -1;
int g_nested_id = 0;
// read_line takes the next line from the same queue as the dialog loop, so the loop never sees the
// path. The inner dialog then reads lines until it ends, here "accept", before control returns to
// the outer loop.
void browse(sds_callback_packet* p) {
  std::optional<std::string> path = cadhost::read_line();
  if (path) dlg_set_tile(p->dialog, L"a", widen(*path).c_str());
  sds_hdlg inner = nullptr;
  dlg_new_dialog(L"small", g_nested_id, nullptr, &inner);
  dlg_start_dialog(inner, &g_nested_status);
}

TEST_F(Dialogs, ActionsMayReadInputAndOpenAnotherDialog) {
  sds_hdlg h = form();
  g_nested_id = loaded_[0];
  dlg_action_tile(h, L"go", browse);
  // Input order: "go" runs browse, the path goes to browse, the first "accept" closes small, "?"
  // lists form's tiles, and the last "accept" closes form.
  EXPECT_EQ(run(h, {"go", "/data/points.dat", "accept", "?", "accept"}), 1);
  EXPECT_EQ(g_nested_status, 1);
  std::vector<std::string> v = dialog_lines();
  EXPECT_EQ(v[0], "open: form");
  EXPECT_EQ(v[1], "open: small");
  EXPECT_EQ(v[2], "done: small, status 1");
  // The first line of the "?" listing shows the path the action put into a.
  EXPECT_EQ(v[3], "a=/data/points.dat");
  EXPECT_EQ(v.back(), "done: form, status 1");
}

// An exception thrown by an action stays inside the dialog loop.
void throwing(sds_callback_packet*) { throw std::runtime_error("boom"); }

TEST_F(Dialogs, AnActionThatThrowsIsReported) {
  sds_hdlg h = form();
  dlg_action_tile(h, L"go", throwing);
  // The dialog loop reports the exception as a host line and goes on; accept then ends the dialog
  // with status 1.
  EXPECT_EQ(run(h, {"go", "accept"}), 1);
  EXPECT_EQ(fakehost::lines_of(mark::host), std::vector<std::string>{"the action of tile \"go\" failed: boom"});
}

TEST_F(Dialogs, DefaultActionServesTilesWithoutTheirOwn) {
  int id = load("form.dcl", form_dcl);
  sds_hdlg h = nullptr;
  // rec<8> is the default action and serves t1 and accept, which have no action of their own.
  // While the default action handles accept, accept does not end the dialog, so cancel's
  // accept_seven ends it with 7.
  ASSERT_EQ(dlg_new_dialog(L"form", id, rec<8>, &h), RTNORM);
  dlg_action_tile(h, L"cancel", accept_seven);
  EXPECT_EQ(run(h, {"t1=1", "accept", "cancel"}), 7);
  ASSERT_EQ(g_fired.size(), 2u);
  EXPECT_EQ(g_fired[0].who, 8);
  EXPECT_EQ(g_fired[1].reason, 1);
}

TEST_F(Dialogs, InteractiveUseShowsTheTilesBeforeEachAction) {
  sds_hdlg h = form();
  fakehost::set_interactive(true);
  // Interactive mode adds a title line and an indented line per tile, with its type and label,
  // before reading each line.
  run(h, {"cancel"});
  std::vector<std::string> v = dialog_lines();
  EXPECT_EQ(v[1], "form: Form");
  EXPECT_EQ(v[2], "  a=7   [edit_box]");
  EXPECT_EQ(v[3], "  b=say \"hi\" C:\\dir\\   [edit_box] (disabled)");
  EXPECT_EQ(v[4], "  t1=0   [toggle \"First\"]");
  EXPECT_FALSE(fakehost::lines_of(mark::plain).empty());
}

// The 8-bit twins act on the same engine.
void done_from_ads(ads_callback_packet* p) {
  // Copies a's text into the error tile, so the transcript shows what the 8-bit call read, and
  // then ends the dialog with 1.
  char buf[16];
  ads_get_tile(p->dialog, "a", buf, 16);
  ads_set_tile(p->dialog, "error", buf);
  ads_done_dialog(p->dialog, 1);
}

TEST_F(Dialogs, AdsTwinsShareTheEngine) {
  write("form.dcl", form_dcl);
  int id = 0;
  ASSERT_EQ(ads_load_dialog("form.dcl", &id), RTNORM);
  ads_hdlg h = nullptr;
  ASSERT_EQ(ads_new_dialog("form", id, nullptr, &h), RTNORM);
  EXPECT_EQ(ads_set_tile(h, "a", "9.5"), RTNORM);
  EXPECT_EQ(get(h, L"a"), "9.5");  // and the wide call reads it
  EXPECT_EQ(ads_mode_tile(h, "t1", 1), RTNORM);
  EXPECT_EQ(ads_action_tile(h, "a", rec8<1>), RTNORM);
  EXPECT_EQ(ads_action_tile(h, "accept", done_from_ads), RTNORM);
  // The failed call set h to nullptr, so a second dialog is opened and its actions and modes are
  // set again.
  EXPECT_EQ(ads_new_dialog("nosuch", id, nullptr, &h), RTERROR);
  EXPECT_EQ(h, nullptr);
  ASSERT_EQ(ads_new_dialog("form", id, nullptr, &h), RTNORM);
  ads_action_tile(h, "a", rec8<1>);
  ads_action_tile(h, "accept", done_from_ads);
  ads_mode_tile(h, "t1", 1);
  // "été" in UTF-8 passes to the 8-bit callback unchanged, with reason 2 as for any edit box.
  fakehost::set_input({"a=\xC3\xA9t\xC3\xA9", "t1=1", "accept"});
  int status = -1;
  EXPECT_EQ(ads_start_dialog(h, &status), RTNORM);
  EXPECT_EQ(status, 1);
  ASSERT_EQ(g_fired.size(), 1u);
  EXPECT_EQ(g_fired[0].value, "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(g_fired[0].reason, 2);
  std::vector<std::string> v = dialog_lines();
  // v[0] is "open: form"; the refusal of t1 comes next, and the copied error text follows it.
  EXPECT_EQ(v[1], "t1 is disabled: input ignored");
  EXPECT_EQ(v[2], "error: \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(ads_unload_dialog(id), RTNORM);
}

// ---- the terrain model's dialog file ---------------------------------------

// Every tile key the terrain model presets, reads, enables or binds, with
// how the user works it: e edit box, t toggle, r radio button, b button.
struct srfkey {
  const wchar_t* dialog;
  const char* key;
  // The kind letter picks the input line and the reason that the key test below expects.
  char kind;
};
const srfkey srf_keys[] = {
    {L"srfopen", "point_file", 'e'},    {L"srfopen", "pfbrowse", 'b'},
    {L"triangulate", "point_file", 'e'}, {L"triangulate", "uelev", 't'},
    {L"triangulate", "mine", 'e'},      {L"triangulate", "maxe", 'e'},
    {L"triangulate", "ufaults", 't'},   {L"triangulate", "dim2", 'r'},
    {L"triangulate", "dim3", 'r'},      {L"triangulate", "fault_file", 'e'},
    {L"triangulate", "ffbrowse", 'b'},  {L"triangulate", "ubound", 't'},
    {L"triangulate", "bound_file", 'e'}, {L"triangulate", "bfbrowse", 'b'},
    {L"contours", "start", 'e'},        {L"contours", "end", 'e'},
    {L"contours", "interval", 'e'},     {L"contours", "iinterval", 'e'},
    {L"contours", "dcw", 'e'},          {L"contours", "diw", 'e'},
    {L"contours", "layer", 'e'},        {L"contours", "ilayer", 'e'},
    {L"contours", "NoRounding", 'r'},   {L"contours", "SomeRounding", 'r'},
    {L"mesh", "dxi", 'e'},              {L"mesh", "dzi", 'e'},
    {L"mesh", "dsk", 't'},              {L"mesh", "dbe", 'e'},
    {L"mesh", "dmln", 'e'},             {L"showtin", "tinlayer", 'e'},
    {L"volumes", "exist_tin", 'e'},     {L"volumes", "proposed_tin", 'e'},
    {L"volumes", "esbrowse", 'b'},      {L"volumes", "psbrowse", 'b'},
    {L"volumes", "vol_intrvl", 'e'},    {L"volumes", "compkt", 'e'},
    {L"volumes", "v_u_feet", 't'},
};

class SrfDcl : public Dialogs {
 protected:
  void SetUp() override {
    Dialogs::SetUp();
    // This folder is added after the temporary one, so srf.dcl is looked for there only if the
    // temporary folder has no such file.
    fakehost::add_support_dir(SRF_DCL_DIR);
    ASSERT_EQ(dlg_load_dialog(L"srf.dcl", &id_), RTNORM);
    // Recorded so the base TearDown unloads it.
    loaded_.push_back(id_);
  }
  int id_ = 0;
};

TEST_F(SrfDcl, EveryKeyIsThereAndWorksAsItsKindSays) {
  for (const srfkey& k : srf_keys) {
    SCOPED_TRACE(narrow(k.dialog) + " " + k.key);
    g_fired.clear();
    sds_hdlg h = open(id_, k.dialog);
    std::wstring key = widen(k.key);
    ASSERT_EQ(dlg_action_tile(h, key.c_str(), rec<1>), RTNORM);
    // Enabling first matters because the file disables some keys, such as triangulate's
    // point_file.
    ASSERT_EQ(dlg_mode_tile(h, key.c_str(), 0), RTNORM);
    // For example "mine=5" for an edit box, "uelev=1" for a toggle, and a bare "dim2" or
    // "pfbrowse" for radio buttons and buttons.
    std::string line = k.kind == 'e' ? std::string(k.key) + "=5" : k.kind == 't' ? std::string(k.key) + "=1" : k.key;
    run(h, {line, "cancel"});
    ASSERT_EQ(g_fired.size(), 1u);
    EXPECT_EQ(g_fired[0].reason, k.kind == 'e' ? 2 : 1);
  }
  // No host line means every key existed and every line was taken.
  EXPECT_TRUE(fakehost::lines_of(mark::host).empty());
}

TEST_F(SrfDcl, EveryDialogHasOkCancelAndErrorLine) {
  for (const wchar_t* name : {L"srfopen", L"triangulate", L"contours", L"mesh", L"showtin", L"volumes"}) {
    SCOPED_TRACE(narrow(name));
    sds_hdlg h = open(id_, name);
    EXPECT_EQ(get(h, L"error"), "");
    // Error text left on the dialog does not stop accept from ending it.
    dlg_set_tile(h, L"error", L"x");
    EXPECT_EQ(run(h, {"accept"}), 1);
    EXPECT_EQ(run(open(id_, name), {"cancel"}), 0);
  }
}

TEST_F(SrfDcl, ValuesTheDialogFileGives) {
  sds_hdlg t = open(id_, L"triangulate");
  EXPECT_EQ(get(t, L"dim3"), "1");  // the default fault dimension is 3
  EXPECT_EQ(get(t, L"dim2"), "0");
  sds_hdlg c = open(id_, L"contours");
  EXPECT_EQ(get(c, L"NoRounding"), "1");
  // NoRounding and SomeRounding are one radio group, so selecting one clears the other.
  dlg_set_tile(c, L"SomeRounding", L"1");
  EXPECT_EQ(get(c, L"NoRounding"), "0");
  sds_hdlg v = open(id_, L"volumes");
  EXPECT_EQ(get(v, L"exist_tin"), "");
  EXPECT_EQ(get(v, L"proposed_tin"), "");
  EXPECT_EQ(get(v, L"v_u_feet"), "0");
  // The triangulate dialog only shows the project's point file.
  run(t, {"point_file=x", "cancel"});
  // dialog_lines()[1] comes right after "open: triangulate".
  EXPECT_EQ(dialog_lines()[1], "point_file is disabled: input ignored");
}

}  // namespace
