// The settings file: the bytes written for a project and the reading rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dialog_checks.h"
#include "fakehost.h"
#include "hosttypes.h"
#include "project.h"
#include "settings.h"
#include "srf_host.h"

namespace fs = std::filesystem;
using namespace terrain;

namespace {

std::string read_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string utf16(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

struct SettingsFile : ::testing::Test {
  std::string dir = (fs::temp_directory_path() / ("srfset-" + std::to_string(::getpid()))).string();
  std::string path = dir + "/site.set";
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SettingsFile, NewProjectFileIsUtf16WithBomAndCrLf) {
  project_settings s;
  s.dpoints = "C:\\survey\\site.dat";
  set_defaults(s);
  ASSERT_TRUE(write_settings_file(path, s, settings_encoding::utf16));
  const std::string lines =
      "dpoints=C:\\survey\\site.dat\r\ndfaults=\r\ndbndry=\r\nufaults=0\r\nubound=0\r\n"
      "dimfaults=3\r\nuelev=0\r\ndcw=0\r\ndiw=0\r\ndci=1\r\ndii=5\r\ndcln=ZT_Regcontours\r\n"
      "diln=ZT_Indxcontours\r\ndxi=1\r\ndzi=1\r\ndcround=0\r\ndbe=0\r\ndsk=0\r\ndmln=ZT_Mesh\r\n";
  EXPECT_EQ(read_bytes(path), "\xFF\xFE" + utf16(lines));
}

TEST_F(SettingsFile, EightBitFileHasTheSameLinesWithoutMark) {
  project_settings s;
  s.dpoints = "site.dat";
  set_defaults(s);
  ASSERT_TRUE(write_settings_file(path, s, settings_encoding::bytes));
  EXPECT_EQ(read_bytes(path), settings_text(s));
  EXPECT_EQ(read_bytes(path).substr(0, 17), "dpoints=site.dat\n");
}

TEST_F(SettingsFile, WrittenFileReadsBackUnchanged) {
  for (auto enc : {settings_encoding::utf16, settings_encoding::bytes}) {
    project_settings s;
    s.dpoints = "/data/Böschung/site.dat";
    set_defaults(s);
    s.dci = "0.5";
    s.dcln = "Höhen";
    ASSERT_TRUE(write_settings_file(path, s, enc));
    project_settings r;
    ASSERT_EQ(read_settings_file(path, r, enc), settings_read::read);
    EXPECT_EQ(settings_text(r), settings_text(s));
  }
}

// A settings file that cannot be written whole is not replaced, and the
// reason is given for the message.
TEST_F(SettingsFile, FailedWriteKeepsTheEarlierFile) {
  project_settings s;
  s.dpoints = "site.dat";
  set_defaults(s);
  std::string reason;
  fs::create_symlink("/dev/full", dir + "/full.set");
  EXPECT_FALSE(write_settings_file(dir + "/full.set", s, settings_encoding::utf16, &reason));
  EXPECT_EQ(reason, "No space left on device");
  EXPECT_TRUE(fs::is_symlink(dir + "/full.set"));
  EXPECT_FALSE(write_settings_file(dir + "/missing/site.set", s, settings_encoding::bytes, &reason));
  EXPECT_EQ(reason, "No such file or directory");
}

// Reading applies only the lines it may: each case starts from the same
// earlier settings and names what changed.
TEST(SettingsReading, RulesOfTheLines) {
  struct Case {
    const char* name;
    std::string text;
    std::string dci, dcln, dmln;
  };
  const Case cases[] = {
      {"plain lines", "dci=2\ndcln=Contours\n", "2", "Contours", "OLD"},
      {"last line without a line end is not used", "dci=2\ndmln=NEW", "2", "OLD", "OLD"},
      {"one line without a line end sets nothing", "dci=2", "OLD", "OLD", "OLD"},
      {"a capitalised key is ignored", "DCI=2\n", "OLD", "OLD", "OLD"},
      {"a blank before = is part of the key", "dci =2\n", "OLD", "OLD", "OLD"},
      {"a value holding = is split at the last =", "dcln=a=b\n", "OLD", "OLD", "OLD"},
      {"a later line wins", "dci=2\ndci=3\n", "3", "OLD", "OLD"},
      {"lines without = and unknown keys are ignored", "junk\nfoo=1\n\n", "OLD", "OLD", "OLD"},
      {"CR LF is one line end", "dci=2\r\ndmln=M\r\n", "2", "OLD", "M"},
      {"a value is cut to its buffer", "dcln=" + std::string(40, 'L') + "\n", "OLD",
       std::string(31, 'L'), "OLD"},
  };
  for (const auto& c : cases) {
    project_settings s;
    s.dci = s.dcln = s.dmln = "OLD";
    apply_settings_text(widen(c.text), s);
    EXPECT_EQ(s.dci, c.dci) << c.name;
    EXPECT_EQ(s.dcln, c.dcln) << c.name;
    EXPECT_EQ(s.dmln, c.dmln) << c.name;
  }
}

TEST(SettingsReading, LongLinesAreReadIn511CharacterPieces) {
  // A dpoints line longer than one piece: the first 511 characters are
  // used as they are, so the value read back is cut.
  std::string path(600, 'p');
  project_settings s;
  apply_settings_text(widen("dpoints=" + path + "\ndci=4\n"), s);
  EXPECT_EQ(s.dpoints, path.substr(0, 511 - 8));
  EXPECT_EQ(s.dci, "4");
}

TEST_F(SettingsFile, EncodingIsTakenFromTheByteOrderMark) {
  struct Case {
    const char* name;
    std::string bytes;
    settings_encoding enc;
    std::string dci;
    settings_read result = settings_read::read;
  };
  const auto other = settings_read::other_build;
  const Case cases[] = {
      {"UTF-16 with mark", "\xFF\xFE" + utf16("dci=7\r\n"), settings_encoding::utf16, "7"},
      {"UTF-16 without mark", utf16("dci=7\r\n"), settings_encoding::utf16, "7"},
      {"UTF-8 with mark", "\xEF\xBB\xBF" "dci=7\r\n", settings_encoding::utf16, "7"},
      {"an 8-bit file read by srf changes nothing", "dci=7\r\n", settings_encoding::utf16, "1",
       other},
      {"a UTF-16 file read by SRFsrf2000 changes nothing", "\xFF\xFE" + utf16("dci=7\r\n"),
       settings_encoding::bytes, "1", other},
      {"big-endian UTF-16 read by SRFsrf2000", "\xFE\xFF" + std::string("\0d", 2),
       settings_encoding::bytes, "1", other},
      {"8-bit file", "dci=7\r\n", settings_encoding::bytes, "7"},
      {"empty file read by srf", "", settings_encoding::utf16, "1"},
      {"empty file read by SRFsrf2000", "", settings_encoding::bytes, "1"},
  };
  for (const auto& c : cases) {
    write_bytes(path, c.bytes);
    project_settings s;
    s.dci = "1";
    EXPECT_EQ(read_settings_file(path, s, c.enc), c.result) << c.name;
    EXPECT_EQ(s.dci, c.dci) << c.name;
  }
  project_settings s;
  EXPECT_EQ(read_settings_file(dir + "/missing.set", s, settings_encoding::utf16),
            settings_read::missing);
}

// Values of a settings file pass the checks of their dialog fields (the
// switches take 0 or 1, dimfaults 2 or 3), in both builds' encodings: a
// refused one is named with the file, its key and its value, a setting the
// file leaves empty on the first project is named with the file and its key,
// the project uses the default, and the file is not written.
TEST_F(SettingsFile, RefusedValuesTakeTheirDefaults) {
  struct Case {
    std::string key;
    std::string line;   // as the file holds it; empty: the file has no line for the key
    std::string value;  // what the project uses
    std::string complaint;  // empty when the value is taken
  };
  const std::string on_off = "Value must be 0 (off) or 1 (on).";
  // In the order of the record, which the messages keep.
  const Case cases[] = {
      // The files are tested where they are used; a missing one stays empty.
      {"dfaults", "", "", ""},
      {"dbndry", "dbndry=site.bnd", "site.bnd", ""},
      {"ufaults", "ufaults=yes", "0", on_off},
      {"ubound", "", "0", on_off},
      {"dimfaults", "dimfaults=nan", "3",
       "Value must be 2 (fault records x1 y1 x2 y2) or 3 (x1 y1 z1 x2 y2 z2)."},
      {"uelev", "uelev=1", "1", ""},
      {"dcw", "dcw=inf", "0", "Value must be a nonnegative number."},
      {"diw", "diw=nan", "0", "Value must be a nonnegative number."},
      {"dii", "dii=-1", "5", "Value must be a positive number."},
      {"dcln", "dcln=", "ZT_Regcontours", "Value must be non-blank."},
      {"diln", "diln=Index Lines", "ZT_Indxcontours", "Value must contain A-Z,a-z,0-9,-,_,$ only."},
      {"dcround", "", "0", on_off},
      {"dxi", "dxi=0", "1", "Value must be positive."},
      {"dzi", "dzi=1e999", "1", "Value must be numeric."},
      {"dbe", "dbe=-12.5", "-12.5", ""},
      {"dsk", "dsk=q", "0", on_off},
      {"dmln", "dmln=Mesh-2", "Mesh-2", ""},
  };
  // A later line with the same key wins, and only its value is checked.
  std::string text = "dpoints=" + dir + "/site.dat\r\ndci=nan\r\n";
  for (const Case& c : cases)
    if (!c.line.empty()) text += c.line + "\r\n";
  text += "dci=2.5\r\n";
  for (const auto& [variant, bytes] :
       {std::pair{srf_project, "\xFF\xFE" + utf16(text)}, std::pair{srf2000_project, text}}) {
    write_bytes(path, bytes);
    terrain_project p;
    p.variant = variant;
    test::RecordingHost host;
    ASSERT_EQ(p.openproject(host, srf::dialogs(), 1, dir + "/site.dat"), RTNORM);
    std::vector<std::string> alerts;
    for (const Case& c : cases) {
      EXPECT_EQ(p.settings.*(find_setting(c.key)->field), c.value) << c.key;
      if (c.complaint.empty()) continue;
      const std::string what = c.line.empty()
                                   ? " has no line for " + c.key + ", and the project holds no value for it"
                                   : ", line " + c.line;
      alerts.push_back("Settings file " + path + what + ": " + c.complaint +
                       "  The project uses the default " + c.key + "=" + c.value + ".");
    }
    EXPECT_EQ(p.settings.dci, "2.5");
    EXPECT_EQ(host.alerts, alerts);
    EXPECT_EQ(read_bytes(path), bytes);
  }
}

// A key the file lacks keeps the value of the project open before when that
// value passes its check, without a word; an empty dpoints line leaves the
// path the project was opened with.
TEST_F(SettingsFile, MissingKeysKeepTheEarlierProjectsValues) {
  project_settings first;
  first.dpoints = dir + "/first.dat";
  set_defaults(first);
  first.dci = "2";
  first.dcln = "Contours-2";
  first.ufaults = "1";
  ASSERT_TRUE(write_settings_file(dir + "/first.set", first, settings_encoding::utf16));
  write_bytes(path, "\xFF\xFE" + utf16("dpoints=\r\ndii=10\r\n"));
  terrain_project p;
  test::RecordingHost host;
  ASSERT_EQ(p.openproject(host, srf::dialogs(), 1, dir + "/first.dat"), RTNORM);
  ASSERT_EQ(p.openproject(host, srf::dialogs(), 1, dir + "/site.dat"), RTNORM);
  EXPECT_EQ(p.settings.dpoints, dir + "/site.dat");
  EXPECT_EQ(p.settings.dci, "2");
  EXPECT_EQ(p.settings.dcln, "Contours-2");
  EXPECT_EQ(p.settings.ufaults, "1");
  EXPECT_EQ(p.settings.dii, "10");
  EXPECT_EQ(host.alerts, std::vector<std::string>{"Settings file " + path +
                                                  ", line dpoints=: Value must name the point "
                                                  "file.  The project uses the default dpoints=" +
                                                  dir + "/site.dat."});
}

// A settings file that is refused (the other build's encoding, or one that
// cannot be read) fails the open and leaves the project open before as it
// was, its point file and every setting, and the file as it was.
TEST_F(SettingsFile, RefusedOpenKeepsTheProjectOpenBefore) {
  const std::string kept = "  The file is left unchanged and the project is not opened.";
  struct Case {
    const char* name;
    project_variant variant;
    std::string bytes;  // the refused file; empty: a folder of that name
    std::string alert;
  };
  const Case cases[] = {
      {"8-bit text met by srf", srf_project, "dci=7\n",
       "Settings file " + path +
           " is 8-bit text of the AutoCAD 2000 build, not UTF-16 text of this one." + kept +
           "  To open the project here, save the file as UTF-16 text with a byte-order mark, or "
           "delete it to start from the defaults."},
      {"UTF-16 text met by SRFsrf2000", srf2000_project, "\xFF\xFE" + utf16("dci=7\r\n"),
       "Settings file " + path +
           " is UTF-16 text of the IntelliCAD build, not 8-bit text of this one." + kept +
           "  To open the project here, save the file as 8-bit text without a byte-order mark, "
           "or delete it to start from the defaults."},
      {"a folder met by srf", srf_project, "",
       "Cannot read the settings file " + path + ": Is a directory." + kept},
      {"a folder met by SRFsrf2000", srf2000_project, "",
       "Cannot read the settings file " + path + ": Is a directory." + kept},
  };
  for (const Case& c : cases) {
    fs::remove_all(path);
    terrain_project p;
    p.variant = c.variant;
    test::RecordingHost host;
    ASSERT_EQ(p.openproject(host, srf::dialogs(), 1, dir + "/first.dat"), RTNORM) << c.name;
    ASSERT_EQ(p.setsetting(host, srf::dialogs(), "dci", "3"), 0) << c.name;
    const project_settings before = p.settings;
    const std::string first_file = read_bytes(dir + "/first.set");
    if (c.bytes.empty())
      fs::create_directory(path);
    else
      write_bytes(path, c.bytes);
    host.alerts.clear();
    EXPECT_EQ(p.openproject(host, srf::dialogs(), 1, dir + "/site.dat"), RTERROR) << c.name;
    EXPECT_EQ(host.alerts, std::vector<std::string>{c.alert}) << c.name;
    EXPECT_EQ(settings_text(p.settings), settings_text(before)) << c.name;
    EXPECT_TRUE(p.is_open()) << c.name;
    if (c.bytes.empty())
      EXPECT_TRUE(fs::is_directory(path)) << c.name;
    else
      EXPECT_EQ(read_bytes(path), c.bytes) << c.name;
    fs::remove(dir + "/first.set");
  }
  // The reading itself: a folder is unreadable, with the reason, and
  // changes nothing; a name with nothing there is missing.
  fs::remove_all(path);
  fs::create_directory(path);
  project_settings s;
  s.dci = "1";
  std::string reason;
  EXPECT_EQ(read_settings_file(path, s, settings_encoding::utf16, nullptr, &reason),
            settings_read::unreadable);
  EXPECT_EQ(reason, "Is a directory");
  EXPECT_EQ(s.dci, "1");
  EXPECT_EQ(read_settings_file(dir + "/no/such/folder/site.set", s, settings_encoding::bytes),
            settings_read::missing);
}

// srfset refuses, and fails, what it cannot set: a value its check refuses
// (the switches only 0 or 1, dimfaults 2 or 3), a key that is no setting it
// sets, and any key without an open project. Nothing changes then.
TEST_F(SettingsFile, SrfsetRefusals) {
  struct Case {
    const char* key;
    const char* value;
    std::string error;  // on the error line; empty: taken
  };
  const std::string on_off = "Value must be 0 (off) or 1 (on).  Nothing changed.";
  const Case cases[] = {
      {"ufaults", "1", ""},
      {"ufaults", "yes", "srfset ufaults \"yes\": " + on_off},
      {"ubound", "2", "srfset ubound \"2\": " + on_off},
      {"uelev", "", "srfset uelev \"\": " + on_off},
      {"dsk", "q", "srfset dsk \"q\": " + on_off},
      {"dsk", "0", ""},
      {"dimfaults", "2", ""},
      {"dimfaults", "7",
       "srfset dimfaults \"7\": Value must be 2 (fault records x1 y1 x2 y2) or 3 (x1 y1 z1 x2 y2 "
       "z2).  Nothing changed."},
      {"dci", "0", "srfset dci \"0\": Value must be a positive number.  Nothing changed."},
      {"dfaults", "", ""},
      {"nosuchkey", "1", "srfset: \"nosuchkey\" is not a setting.  Nothing changed."},
  };
  terrain_project p;
  test::RecordingHost host;
  EXPECT_EQ(p.setsetting(host, srf::dialogs(), "dci", "2"), RTERROR);
  EXPECT_EQ(host.alerts, std::vector<std::string>{terrain_project::no_project});
  ASSERT_EQ(p.openproject(host, srf::dialogs(), 1, dir + "/site.dat"), RTNORM);
  for (const Case& c : cases) {
    const project_settings before = p.settings;
    host.errors.clear();
    const int rc = p.setsetting(host, srf::dialogs(), c.key, c.value);
    if (c.error.empty()) {
      EXPECT_EQ(rc, 0) << c.key << "=" << c.value;
      EXPECT_EQ(p.settings.*(find_setting(c.key)->field), c.value);
      EXPECT_TRUE(host.errors.empty()) << c.key << "=" << c.value;
    } else {
      EXPECT_EQ(rc, RTERROR) << c.key << "=" << c.value;
      EXPECT_EQ(settings_text(p.settings), settings_text(before)) << c.key << "=" << c.value;
      EXPECT_EQ(host.errors, std::vector<std::string>{c.error});
    }
  }
}

TEST(DialogHelpers, LayerNamesAndDerivedNames) {
  EXPECT_TRUE(validlayername("ZT_Mesh-2$"));
  EXPECT_FALSE(validlayername("ZT Mesh"));
  EXPECT_FALSE(validlayername("ZT.Mesh"));
  EXPECT_FALSE(validlayername("Höhe"));
  EXPECT_EQ(tin_field_path("/site/existing.dat"), "/site/existing.tin");
  EXPECT_EQ(tin_field_path("/site/a.b.dat"), "/site/a.b.tin");
  EXPECT_EQ(tin_field_path("/site/existing"), "");
  EXPECT_EQ(tin_field_path("/site.old/existing"), "");
  EXPECT_EQ(tin_field_path(""), "");
  EXPECT_EQ(folder_of("C:\\survey\\site.dat"), "C:\\survey");
  EXPECT_EQ(folder_of("/survey/site.dat"), "/survey");
  EXPECT_EQ(folder_of("site.dat"), "");
}

}  // namespace
