// The Windows stand-ins: the registry read from a REGEDIT4 file, the message
// box in and out of a host session, and the start of a program.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fake_session.h"
#include "win32.h"

namespace fs = std::filesystem;

namespace {

// Returns an empty path when mkdtemp fails, which each caller checks before going on; mkdtemp
// fills in the XXXXXX part of the buffer in place.
fs::path make_work_dir() {
  std::string tmpl = (fs::temp_directory_path() / "win32-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return {};
  return tmpl;
}

void write_text(const fs::path& path, const std::string& text) {
  // Written in binary so the line ends reach the file exactly as given, which the CR LF test
  // relies on.
  std::ofstream(path, std::ios::binary) << text;
}

const char* const registry_text =
    "REGEDIT4\n"
    "\n"
    "; a comment line and a binary value are passed over\n"
    "[HKEY_CURRENT_USER\\SOFTWARE\\VornSoftware\\VornSuite]\n"
    "\"Install_Dir\"=\"D:\\\\Suite\\\\\"\n"
    "\"Quoted\"=\"say \\\"hi\\\"\"\n"
    "\"Count\"=dword:0000002a\n"
    "\"Blob\"=hex:01,02\n"
    "\n"
    "[HKEY_CLASSES_ROOT\\.dwg]\n"
    "@=\"Vorn.Drawing\"\n"
    "\n"
    "[HKEY_CLASSES_ROOT\\Vorn.Drawing\\shell\\open\\command]\n"
    "@=\"\\\"D:\\\\Program Files\\\\Cad\\\\pcad.exe\\\" \\\"%1\\\"\"\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VornSoftware\\ZTvornPkg]\n"
    "\"Install_Dir\"=\"/opt/vorn/\"\n"
    "\"Wide\"=\"Gr\xC3\xBC\xC3\x9F\x65\"\n"
    "\"Wide\"=\"Gr\xC3\xBC\xC3\x9F\x65n\"\n";  // a later line wins

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    work = make_work_dir();
    ASSERT_FALSE(work.empty());
    use_file(registry_text);
  }
  void TearDown() override {
    // Unset so a test run afterwards does not read a file that remove_all is about to delete.
    unsetenv("CADHOST_REGISTRY");
    fs::remove_all(work);
  }
  // Overwrites the file and repoints the variable, so a test can call it again to swap the
  // registry contents mid-test.
  void use_file(const std::string& text) {
    write_text(work / "test.reg", text);
    setenv("CADHOST_REGISTRY", (work / "test.reg").c_str(), 1);
  }
  // Opens a key and reads a string value into a buffer of `capacity` bytes.
  LONG readA(HKEY root, const char* subkey, const char* name, std::string& out,
             DWORD capacity = 255) {
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExA(root, subkey, 0, KEY_READ, &key);
    if (rc != ERROR_SUCCESS) return rc;
    // The buffer starts as all NULs, and copying through c_str() keeps the text up to the first
    // NUL; on failure out is left as it was.
    std::string buffer(capacity, '\0');
    DWORD size = capacity;
    rc = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer.data()),
                          &size);
    RegCloseKey(key);
    if (rc == ERROR_SUCCESS) out = buffer.c_str();
    return rc;
  }
  fs::path work;
};

const char* const suite_key = "SOFTWARE\\VornSoftware\\VornSuite";

}  // namespace

TEST_F(Registry, StringValuesWithEscapes) {
  const struct {
    HKEY root;
    const char* key;
    const char* name;
    const char* expected;
  } cases[] = {
      {HKEY_CURRENT_USER, suite_key, "Install_Dir", "D:\\Suite\\"},
      {HKEY_CURRENT_USER, suite_key, "Quoted", "say \"hi\""},
      {HKEY_CLASSES_ROOT, ".dwg", nullptr, "Vorn.Drawing"},
      {HKEY_CLASSES_ROOT, ".dwg", "", "Vorn.Drawing"},
      {HKEY_CLASSES_ROOT, "Vorn.Drawing\\shell\\open\\command", nullptr,
       "\"D:\\Program Files\\Cad\\pcad.exe\" \"%1\""},
      {HKEY_LOCAL_MACHINE, "SOFTWARE\\VornSoftware\\ZTvornPkg", "Install_Dir", "/opt/vorn/"},
      // Keys and names compare without case, as on Windows.
      {HKEY_CURRENT_USER, "software\\VORNSOFTWARE\\vornsuite", "INSTALL_dir", "D:\\Suite\\"},
  };
  for (const auto& c : cases) {
    std::string value;
    EXPECT_EQ(readA(c.root, c.key, c.name, value), ERROR_SUCCESS) << c.key;
    EXPECT_EQ(value, c.expected) << c.key;
  }
}

TEST_F(Registry, MissingKeysAndValues) {
  const struct {
    HKEY root;
    const char* key;
    const char* name;
  } cases[] = {
      {HKEY_CURRENT_USER, "SOFTWARE\\VornSoftware\\Other", "Install_Dir"},
      {HKEY_LOCAL_MACHINE, suite_key, "Install_Dir"},  // another root
      {HKEY_CURRENT_USER, suite_key, "Missing"},
      {HKEY_CURRENT_USER, suite_key, nullptr},  // no default value
      {HKEY_CLASSES_ROOT, ".dxf", nullptr},
  };
  for (const auto& c : cases) {
    std::string value;
    EXPECT_EQ(readA(c.root, c.key, c.name, value), ERROR_FILE_NOT_FOUND) << c.key;
  }
  // Starts as a non-null value so the test can see that a failed open writes null into the handle.
  HKEY key = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Nobody", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
}

TEST_F(Registry, ParentKeysExistAndOpenRelatively) {
  HKEY parent = nullptr, child = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\VornSoftware", 0, KEY_READ, &parent),
            ERROR_SUCCESS);
  // Keys on the path to a value-bearing key exist, and a relative subkey opens from an already
  // opened handle.
  ASSERT_EQ(RegOpenKeyExA(parent, "VornSuite", 0, KEY_READ, &child), ERROR_SUCCESS);
  char buffer[32] = {};
  DWORD size = sizeof buffer;
  EXPECT_EQ(RegQueryValueExA(child, "Install_Dir", nullptr, nullptr,
                             reinterpret_cast<LPBYTE>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(buffer, "D:\\Suite\\");
  EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(parent), ERROR_SUCCESS);
  // A key above a value-bearing key has no values of its own.
  std::string value;
  EXPECT_EQ(readA(HKEY_CURRENT_USER, "SOFTWARE", "Install_Dir", value), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, SizesAndShortBuffers) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, suite_key, 0, KEY_READ, &key), ERROR_SUCCESS);
  // "D:\Suite\" is 9 characters: 10 bytes with the terminator.
  DWORD type = REG_NONE, size = 0;
  // With no data buffer the call only reports the size needed, terminator included, and the type.
  EXPECT_EQ(RegQueryValueExA(key, "Install_Dir", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(type, DWORD(REG_SZ));

  char buffer[16];
  std::memset(buffer, 'x', sizeof buffer);
  // One byte short: the call fails with ERROR_MORE_DATA, reports the 10 bytes needed and writes
  // nothing into the buffer.
  size = 9;
  EXPECT_EQ(RegQueryValueExA(key, "Install_Dir", nullptr, nullptr,
                             reinterpret_cast<LPBYTE>(buffer), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(16, 'x'));  // untouched

  // An exact fit succeeds and copies the terminator too.
  size = 10;
  EXPECT_EQ(RegQueryValueExA(key, "Install_Dir", nullptr, nullptr,
                             reinterpret_cast<LPBYTE>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(std::string(buffer, 10), std::string("D:\\Suite\\\0", 10));

  uint32_t count = 0;
  size = sizeof count;
  // dword:0000002a is hexadecimal and arrives as a 4-byte REG_DWORD holding 42.
  EXPECT_EQ(RegQueryValueExA(key, "Count", nullptr, &type, reinterpret_cast<LPBYTE>(&count), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_DWORD));
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(count, 42u);
  RegCloseKey(key);
}

TEST_F(Registry, WideFormCountsWcharUnits) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\VornSoftware\\ZTvornPkg", 0, KEY_READ,
                          &key),
            ERROR_SUCCESS);
  wchar_t buffer[64];
  DWORD size = 255;
  ASSERT_EQ(RegQueryValueExW(key, L"Install_Dir", nullptr, nullptr,
                             reinterpret_cast<LPBYTE>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(buffer), L"/opt/vorn/");
  // Sizes in the wide form are bytes of wchar_t units: 10 characters plus the terminator make 11
  // units.
  EXPECT_EQ(size, 11 * sizeof(wchar_t));

  size = 0;
  // The name lookup ignores case, so "wide" finds the value stored as "Wide".
  EXPECT_EQ(RegQueryValueExW(key, L"wide", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 7 * sizeof(wchar_t));  // "Grüßen" is six characters
  size = sizeof buffer;
  ASSERT_EQ(RegQueryValueExW(key, L"Wide", nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer),
                             &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(buffer), L"Gr\u00fc\u00dfen");
  EXPECT_EQ(RegQueryValueExW(key, L"Missing", nullptr, nullptr, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

// 255 bytes hold 63 four-byte units: 62 characters and the terminator.
TEST_F(Registry, WideBufferOf255BytesHolds62Characters) {
  // With 4-byte wchar_t, 62 characters need 63 units, 252 bytes, which fit in 255; 63 characters
  // need 64 units, 256 bytes, so the call fails and reports 256.
  for (size_t length : {62u, 63u}) {
    use_file("REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VornSoftware\\ZTvornPkg]\n"
            "\"Install_Dir\"=\"" + std::string(length, 'd') + "\"\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\VornSoftware\\ZTvornPkg", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    wchar_t buffer[64] = {};
    DWORD size = 255;
    LONG rc = RegQueryValueExW(key, L"Install_Dir", nullptr, nullptr,
                               reinterpret_cast<LPBYTE>(buffer), &size);
    EXPECT_EQ(rc, length == 62 ? ERROR_SUCCESS : ERROR_MORE_DATA) << length;
    // The size needed is reported whether the call succeeds or fails.
    EXPECT_EQ(size, (length + 1) * sizeof(wchar_t)) << length;
    RegCloseKey(key);
  }
}

TEST_F(Registry, CrLfLineEnds) {
  // CR LF line ends are accepted in the header, blank lines and entries alike.
  use_file("REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\.dwg]\r\n@=\"Vorn.Drawing\"\r\n");
  std::string value;
  EXPECT_EQ(readA(HKEY_CLASSES_ROOT, ".dwg", nullptr, value), ERROR_SUCCESS);
  EXPECT_EQ(value, "Vorn.Drawing");
}

TEST_F(Registry, NoUsableRegistryFile) {
  std::string value;
  // Without the REGEDIT4 header, with the file absent and with no variable set, a lookup reports a
  // missing key, not some other error.
  use_file("[HKEY_CLASSES_ROOT\\.dwg]\n@=\"Vorn.Drawing\"\n");  // no REGEDIT4 line
  EXPECT_EQ(readA(HKEY_CLASSES_ROOT, ".dwg", nullptr, value), ERROR_FILE_NOT_FOUND);
  setenv("CADHOST_REGISTRY", (work / "absent.reg").c_str(), 1);
  EXPECT_EQ(readA(HKEY_CLASSES_ROOT, ".dwg", nullptr, value), ERROR_FILE_NOT_FOUND);
  unsetenv("CADHOST_REGISTRY");
  EXPECT_EQ(readA(HKEY_CLASSES_ROOT, ".dwg", nullptr, value), ERROR_FILE_NOT_FOUND);
}

// ---- message box -----------------------------------------------------------

class MessageBox : public ::testing::Test {
 protected:
  void SetUp() override {
    work = make_work_dir();
    ASSERT_FALSE(work.empty());
    // The recorded calls are shared globals, so each test starts with none.
    fake_session::calls.clear();
  }
  void TearDown() override {
    // stdin is pointed back at /dev/null because the input file is removed right after, and a
    // later test could otherwise read from it.
    fake_session::active = false;
    std::freopen("/dev/null", "r", stdin);
    fs::remove_all(work);
  }
  // Runs the box outside a session with `input` on standard input.
  int answer(const std::string& input, unsigned type, std::string& shown) {
    // The input reaches the box through a file reopened as stdin; gtest's capture collects the
    // prompt it prints.
    write_text(work / "input.txt", input);
    EXPECT_NE(std::freopen((work / "input.txt").c_str(), "r", stdin), nullptr);
    ::testing::internal::CaptureStdout();
    int rc = MessageBoxA(nullptr, "Question?", "Caption", type);
    shown = ::testing::internal::GetCapturedStdout();
    return rc;
  }
  fs::path work;
};

TEST_F(MessageBox, InASessionTheHostAnswers) {
  // In a session the box goes to the host's message box and returns its answer; the wide form
  // reaches the host as narrow text.
  fake_session::active = true;
  fake_session::answer = IDYES;
  EXPECT_EQ(MessageBoxA(nullptr, "Install?", "Menus", MB_YESNO), IDYES);
  fake_session::answer = IDOK;
  EXPECT_EQ(MessageBoxW(nullptr, L"Could not open key", nullptr, MB_OK), IDOK);
  ASSERT_EQ(fake_session::calls.size(), 2u);
  EXPECT_EQ(fake_session::calls[0].text, "Install?");
  EXPECT_EQ(fake_session::calls[0].caption, "Menus");
  EXPECT_EQ(fake_session::calls[0].type, unsigned(MB_YESNO));
  EXPECT_EQ(fake_session::calls[1].text, "Could not open key");
  EXPECT_EQ(fake_session::calls[1].caption, "Error");  // a null caption, as Windows shows it
}

TEST_F(MessageBox, OutsideASessionStandardInputAnswers) {
  const struct {
    const char* input;
    unsigned type;
    int expected;
  } cases[] = {
      {"yes\n", MB_YESNO, IDYES},
      {"Y\n", MB_YESNO, IDYES},
      {"no\n", MB_YESNO, IDNO},
      {"maybe\nyes\n", MB_YESNO, IDYES},  // asked again
      {"", MB_YESNO, IDNO},               // end of input
      {"maybe\n", MB_YESNO, IDNO},
      {"\n", MB_OK, IDOK},
      {"", MB_OK, IDOK},
      {"cancel\n", MB_OKCANCEL, IDCANCEL},
      {"", MB_OKCANCEL, IDCANCEL},
  };
  for (const auto& c : cases) {
    std::string shown;
    EXPECT_EQ(answer(c.input, c.type, shown), c.expected) << c.input;
    // rfind at position 0 is a starts-with test: the prompt opens with the caption in brackets,
    // then the text.
    EXPECT_EQ(shown.rfind("[msgbox Caption] Question?\n", 0), 0u) << shown;
  }
  // Outside a session the host's box is never used.
  EXPECT_TRUE(fake_session::calls.empty());
}

// ---- program start -----------------------------------------------------------

// The started program writes its arguments to descriptor 9, a pipe whose end
// of data tells that it has finished: no waiting on the clock.
TEST(ShellExecute, StartsTheProgramWithSplitParameters) {
  fs::path work = make_work_dir();
  ASSERT_FALSE(work.empty());
  fs::path program = work / "my program";
  // The script prints its working folder and then each argument, one per bracketed line, to
  // descriptor 9.
  write_text(program, "#!/bin/sh\nprintf '[%s]\\n' \"$(pwd)\" \"$@\" >&9\n");
  // Execute permission for the owner makes the script runnable; the file name has a blank so
  // lpFile must quote it.
  fs::permissions(program, fs::perms::owner_all);
  fs::create_directory(work / "start here");

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The write end is moved to descriptor 9 so the started program inherits it there, and the
  // original descriptor is closed.
  ASSERT_EQ(dup2(fds[1], 9), 9);
  close(fds[1]);
  std::string file = "\"" + program.string() + "\"";
  std::string dir = (work / "start here").string();
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.lpVerb = "open";
  info.lpFile = file.c_str();
  // Parameters split as on Windows: quotes group "two words", a backslash not before a quote
  // stays, "" is an empty argument, and x"y z"w joins into one argument xy zw.
  info.lpParameters = " /b \"two words\" back\\slash \"\" x\"y z\"w";
  info.lpDirectory = dir.c_str();
  info.nShow = SW_SHOW;
  BOOL started = ShellExecuteExA(&info);
  // The read loop below ends only once every copy of the write end, the started program's
  // included, is closed.
  close(9);
  std::string out;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
  close(fds[0]);
  EXPECT_TRUE(started);
  // The first line shows that lpDirectory became the program's working folder.
  EXPECT_EQ(out, "[" + dir + "]\n[/b]\n[two words]\n[back\\slash]\n[]\n[xy zw]\n");
  fs::remove_all(work);
}

TEST(ShellExecute, AProgramThatCannotRunIsNotStarted) {
  fs::path work = make_work_dir();
  ASSERT_FALSE(work.empty());
  write_text(work / "not executable", "#!/bin/sh\n");
  // Neither a missing file nor a file without execute permission can run, so both calls report
  // failure.
  for (fs::path program : {work / "absent.exe", work / "not executable"}) {
    std::string file = program.string();
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.lpFile = file.c_str();
    EXPECT_FALSE(ShellExecuteExA(&info)) << file;
  }
  fs::remove_all(work);
}
