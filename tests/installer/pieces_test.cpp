// The installer's pieces: pattern matching, escaping, the program of an open
// command, recognition of the CAD programs and the texts written.
#include <gtest/gtest.h>

#include "menuinst.h"

using namespace installer;

namespace {

// One row of the wildmatch table: expected is 1 when the pattern matches the whole text and 0
// otherwise.
struct match_case {
  const char* pattern;
  const char* text;
  int expected;
};

// A star matches any run of characters including none, a question mark exactly one, and any other
// character only itself with case counted; the whole text must be used up, so "*.exe" fails on
// "acad.exe.bak".
const match_case match_cases[] = {
    {"", "", 1},
    {"", "a", 0},
    {"a", "", 0},
    {"abc", "abc", 1},
    {"abc", "abd", 0},
    {"abc", "ab", 0},
    {"ab", "abc", 0},
    {"*", "", 1},
    {"**", "", 1},
    {"*", "anything at all", 1},
    {"?", "", 0},
    {"?", "a", 1},
    {"?", "ab", 0},
    {"a?c", "abc", 1},
    {"a?c", "ac", 0},
    {"?*?", "ab", 1},
    {"?*?", "a", 0},
    {"*?", "", 0},
    {"*?", "x", 1},
    {"a*", "a", 1},
    {"a**", "a", 1},
    {"a*c", "ac", 1},
    {"a*c", "abbbc", 1},
    {"a*c", "abcb", 0},
    {"a*b*c", "aXbYbZc", 1},
    {"*ab", "aab", 1},
    {"*aab", "aaab", 1},  // the star has to give back what it took
    {"*x", "abc", 0},
    {"*.exe", "acad.exe", 1},
    {"*.exe", "acad.exe.bak", 0},
    {"*Carlson*", "Carlson", 1},
    {"*Carlson*", "\"C:\\Carlson 2024\\acad.exe\"", 1},
    {"*Carlson*", "\"C:\\carlson\\acad.exe\"", 0},  // case counts
    {"*Carlson*", "\"C:\\Carlso\\acad.exe\"", 0},
    {"*MicroSurvey*", "\"D:\\MicroSurvey\\FieldGenius\\pcad.exe\"", 1},
    {"*MicroSurvey*", "\"D:\\Microsurvey\\pcad.exe\"", 0},
};

}  // namespace

TEST(Wildmatch, PatternTable) {
  for (const auto& c : match_cases)
    EXPECT_EQ(wildmatch(c.pattern, c.text), c.expected)
        << "pattern \"" << c.pattern << "\" text \"" << c.text << "\"";
}

// Each backslash doubles and each double quote gets a backslash before it; other characters,
// spaces included, pass unchanged.
TEST(Escapepath, DoublesBackslashesAndEscapesQuotes) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"/opt/vorn suite/", "/opt/vorn suite/"},
      {"D:\\Suite\\", "D:\\\\Suite\\\\"},
      {"\\\\server\\share\\", "\\\\\\\\server\\\\share\\\\"},
      {"/srv/My \"Suite\"/", "/srv/My \\\"Suite\\\"/"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(escapepath(text), expected) << text;
}

TEST(Escapepath, GrowsPastTheOldWorkBuffers) {
  // 254 backslashes double to 508, and with the setq text around them the result passes 512 bytes,
  // so this checks that the whole doubled run comes back.
  std::string folder(254, '\\');
  std::string lines = loader_lines(folder);
  EXPECT_EQ(lines, "(setq ztpath \"" + std::string(508, '\\') + "\")\n(dovornsrfpath)\n");
  EXPECT_GT(lines.size(), 512u);
}

// A quoted program runs to the closing quote, or to the end when that is missing; an unquoted one
// ends at the first blank, so a leading blank gives an empty program.
TEST(Exepath, QuotedAndUnquotedCommands) {
  const std::pair<const char*, const char*> cases[] = {
      {"\"D:\\Program Files\\Cad\\pcad.exe\" \"%1\"", "D:\\Program Files\\Cad\\pcad.exe"},
      {"D:\\PCAD\\pcad.exe /p \"%1\" /nologo", "D:\\PCAD\\pcad.exe"},
      {"D:\\PCAD\\pcad.exe", "D:\\PCAD\\pcad.exe"},
      {"\"D:\\no closing quote\\acad.exe", "D:\\no closing quote\\acad.exe"},
      {"\"\" \"%1\"", ""},
      {" leading blank", ""},
      {"", ""},
  };
  for (const auto& [command, expected] : cases) EXPECT_EQ(exepath(command), expected) << command;
}

// A program counts when its path ends in one of the known file names, compared byte for byte,
// unless an excluded name occurs in the quoted path, also compared with case.
TEST(Ishostcad, RecognisedProgramsAndExclusions) {
  const std::pair<const char*, bool> cases[] = {
      {"C:\\Program Files\\Bricsys\\bricscad.exe", true},
      {"bricscad.exe", true},
      {"D:\\Program Files\\Cad\\pcad.exe", true},
      {"D:\\PCAD\\PCAD.EXE", false},  // byte for byte
      {"C:\\IntelliCAD\\icad.exe", true},
      {"C:\\W\\WCAD.exe", true},
      {"C:\\W\\wcad.exe", false},
      {"/opt/cad/acad.exe", true},
      {"cad.exe", false},  // shorter than every name
      {"acad.ex", false},
      {"", false},
      {"C:\\Notepad\\notepad.exe", false},
      {"C:\\Carlson 2024\\acad.exe", false},
      {"C:\\Program Files\\MicroSurvey\\pcad.exe", false},
      {"C:\\carlson\\acad.exe", true},  // the exclusions count case too
  };
  for (const auto& [program, expected] : cases) {
    std::string quoted = std::string("\"") + program + "\"";
    EXPECT_EQ(ishostcad(program, quoted), expected) << program;
  }
}

// The file name is judged from the first argument and the exclusions only from the second, so an
// excluded name in the program path alone rejects nothing.
TEST(Ishostcad, ExclusionsLookAtTheQuotedPath) {
  EXPECT_FALSE(ishostcad("acad.exe", "\"Carlson\""));
  EXPECT_TRUE(ishostcad("Carlson\\acad.exe", "\"acad.exe\""));
}

TEST(Texts, WindowsFolderEscapedInLoaderAndScript) {
  // An installation folder D:\Suite\ as the setup records it on Windows.
  EXPECT_EQ(loader_lines("D:\\Suite\\"), "(setq ztpath \"D:\\\\Suite\\\\\")\n(dovornsrfpath)\n");
  EXPECT_EQ(load_line("D:\\Suite\\ztvorn\\aVornSrfLoader.lsp"),
            "(LOAD \"D:\\\\Suite\\\\ztvorn\\\\aVornSrfLoader.lsp\")");
  // The script parameters keep backslashes as they are and escape only quotes, unlike the Lisp
  // texts above.
  EXPECT_EQ(script_params("D:\\Suite\\ztvorn\\gocad.scr"), " /b \"D:\\Suite\\ztvorn\\gocad.scr\"");
  EXPECT_EQ(script_params("/srv/My \"Suite\"/ztvorn/gocad.scr"),
            " /b \"/srv/My \\\"Suite\\\"/ztvorn/gocad.scr\"");
}

// The text is wrapped in quotes, and a quote becomes backslash-quote with the backslashes before
// it doubled: a\"b gets three backslashes before its quote, and a trailing backslash doubles
// because the closing quote follows it.
TEST(CommandLineArg, QuotesAndTheBackslashesBeforeThemAreEscaped) {
  const struct {
    const char* text;
    const char* arg;
  } cases[] = {
      {"D:\\Suite\\gocad.scr", "\"D:\\Suite\\gocad.scr\""},
      {"a\"b", "\"a\\\"b\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"D:\\Suite\\", "\"D:\\Suite\\\\\""},
      {"", "\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(command_line_arg(c.text), c.arg) << c.text;
}

TEST(Texts, PathsBelowTheFolder) {
  // The folder is expected to end in a separator; both files sit in ztvorn below it, and the
  // script loads the loader, then ends with a Lisp comment line.
  EXPECT_EQ(loader_path("/opt/suite/"), "/opt/suite/ztvorn/aVornSrfLoader.lsp");
  EXPECT_EQ(script_path("/opt/suite/"), "/opt/suite/ztvorn/gocad.scr");
  EXPECT_EQ(script_text("/opt/suite/ztvorn/aVornSrfLoader.lsp"),
            "(LOAD \"/opt/suite/ztvorn/aVornSrfLoader.lsp\")\n;;End of script");
}

TEST(Texts, QuoteInFolderStaysInsideTheLispString) {
  // The quote is escaped so it does not close the Lisp string early.
  EXPECT_EQ(loader_lines("/srv/My \"Suite\"/"),
            "(setq ztpath \"/srv/My \\\"Suite\\\"/\")\n(dovornsrfpath)\n");
  EXPECT_EQ(load_line("/srv/My \"Suite\"/ztvorn/aVornSrfLoader.lsp"),
            "(LOAD \"/srv/My \\\"Suite\\\"/ztvorn/aVornSrfLoader.lsp\")");
}

TEST(Texts, Question) {
  EXPECT_EQ(question("\"D:\\Program Files\\Cad\\pcad.exe\""),
            "Do you want to install the VornSoftware menus in \n\"D:\\Program Files\\Cad\\pcad.exe\"");
  EXPECT_STREQ(question_caption, "Install VornSoftware Menus");
}
