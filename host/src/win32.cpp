// Stand-ins for the Windows services the suite uses.
//
// Registry: a REGEDIT4 text file named by CADHOST_REGISTRY, read afresh at
// every key opening, so a test or a user can change it between calls:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\SOFTWARE\Vendor\Product]
//   "Install_Dir"="/opt/suite/"
//   @="default value"
//   "Count"=dword:0000000a
//
// Strings use the REGEDIT4 escapes \\ (one backslash) and \" (a double
// quote); a backslash before any other character stands for itself. Lines
// end in LF or CR LF. Key paths and value names compare without regard to
// case (ASCII letters), as Windows does. A key exists when a section names
// it or any key below it, as importing such a file creates every parent.
// Lines of other kinds (comments, hex: values, deletions) are passed over.
//
// Message box: in a host session the host's own box (transcript and host
// input); otherwise the caption and text on standard output and the answer
// from standard input.
//
// Shell: the program is started with fork and execv, its parameters split
// the way a Windows command line is, and is not waited for.
#include "win32.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostcore.h"

namespace {
struct regvalue {
  DWORD type = REG_SZ;
  std::string data;  // REG_SZ: the text (UTF-8) without terminator; REG_DWORD: 4 bytes, little-endian
};
using regvalues = std::map<std::string, regvalue>;  // by lower-cased value name
}  // namespace

// An opened key: its full path (root name included, lower case) and the
// values it held when it was opened.
struct hkey_t {
  std::string path;
  regvalues values;
};

namespace {

// Windows codes that win32.h has no name for.
constexpr LONG error_invalid_handle = 6;
constexpr LONG error_invalid_parameter = 87;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

const char* rootname(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return "hkey_classes_root";
  if (key == HKEY_CURRENT_USER) return "hkey_current_user";
  if (key == HKEY_LOCAL_MACHINE) return "hkey_local_machine";
  return nullptr;
}

// Reads a quoted REGEDIT4 string starting at s[i] == '"'; on success i is
// past the closing quote.
bool unquote(std::string_view s, size_t& i, std::string& out) {
  out.clear();
  for (++i; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      ++i;
      return true;
    }
    if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) c = s[++i];
    out.push_back(c);
  }
  return false;
}

void skipblanks(std::string_view s, size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

// One value line: "name"="text", @="text" or "name"=dword:hhhhhhhh.
bool parsevalue(std::string_view line, std::string& name, regvalue& value) {
  size_t i = 0;
  if (line[0] == '@') {
    name.clear();
    i = 1;
  } else if (!unquote(line, i, name)) {
    return false;
  }
  skipblanks(line, i);
  if (i >= line.size() || line[i] != '=') return false;
  ++i;
  skipblanks(line, i);
  if (i < line.size() && line[i] == '"') {
    value.type = REG_SZ;
    return unquote(line, i, value.data);
  }
  std::string_view rest = line.substr(i);
  if (lower(rest.substr(0, 6)) != "dword:") return false;
  std::string digits(rest.substr(6));
  while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.pop_back();
  if (digits.empty() || digits.size() > 8 ||
      digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return false;
  uint32_t v = static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
  value.type = REG_DWORD;
  value.data.assign(4, '\0');
  for (int k = 0; k < 4; ++k) value.data[k] = static_cast<char>((v >> (8 * k)) & 0xFF);
  return true;
}

// Opens the registry file and reads its first line, REGEDIT4; false when
// there is no registry to read, with `why` (optional) saying so.
bool open_registry(std::ifstream& in, std::string* why) {
  const char* file = std::getenv("CADHOST_REGISTRY");
  if (!file || !*file) {
    if (why)
      *why = "CADHOST_REGISTRY is not set (it names the REGEDIT4 file that stands for the "
             "Windows registry)";
    return false;
  }
  in.open(file, std::ios::binary);
  if (!in) {
    if (why)
      *why = std::string("cannot read ") + file + ", the registry file CADHOST_REGISTRY names: " +
             std::strerror(errno);
    return false;
  }
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  if (line != "REGEDIT4") {
    if (why)
      *why = std::string(file) +
             ", the registry file CADHOST_REGISTRY names, does not begin with the line REGEDIT4";
    return false;
  }
  return true;
}

// The values of the key at `path` (lower case, root included), or nothing
// when there is no registry file or no such key.
std::optional<regvalues> readkey(const std::string& path) {
  std::ifstream in;
  if (!open_registry(in, nullptr)) return std::nullopt;
  std::string line;
  bool exists = false;
  bool inkey = false;  // the current section is the key asked for
  regvalues values;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    std::string_view text = std::string_view(line).substr(start);
    if (text[0] == '[') {
      size_t close = text.find(']');
      if (close == std::string_view::npos) {
        inkey = false;
        continue;
      }
      std::string section = lower(text.substr(1, close - 1));
      while (!section.empty() && section.back() == '\\') section.pop_back();
      inkey = section == path;
      if (inkey || (section.size() > path.size() && section.compare(0, path.size(), path) == 0 &&
                    section[path.size()] == '\\'))
        exists = true;
      continue;
    }
    if (!inkey || (text[0] != '"' && text[0] != '@')) continue;
    std::string name;
    regvalue value;
    if (parsevalue(text, name, value)) values[lower(name)] = value;  // a later line wins
  }
  if (!exists) return std::nullopt;
  return values;
}

// The full path of `subkey` below `key`, or nothing for a handle that is
// neither a root nor an opened key.
std::optional<std::string> keypath(HKEY key, const std::string& subkey) {
  std::string path;
  if (const char* root = rootname(key)) path = root;
  else if (key) path = key->path;
  else return std::nullopt;
  if (!subkey.empty()) path += "\\" + lower(subkey);
  while (path.back() == '\\') path.pop_back();
  return path;
}

LONG openkey(HKEY key, const std::string& subkey, PHKEY result) {
  if (!result) return error_invalid_parameter;
  *result = nullptr;
  auto path = keypath(key, subkey);
  if (!path) return error_invalid_handle;
  auto values = readkey(*path);
  if (!values) return ERROR_FILE_NOT_FOUND;
  *result = new hkey_t{*path, std::move(*values)};
  return ERROR_SUCCESS;
}

// Finds a value of an opened key or of a root key.
LONG findvalue(HKEY key, const std::string& name, regvalue& out) {
  std::optional<regvalues> rootvalues;
  const regvalues* values = nullptr;
  if (const char* root = rootname(key)) {
    rootvalues = readkey(root);
    if (!rootvalues) return ERROR_FILE_NOT_FOUND;
    values = &*rootvalues;
  } else if (key) {
    values = &key->values;
  } else {
    return error_invalid_handle;
  }
  auto it = values->find(lower(name));
  if (it == values->end()) return ERROR_FILE_NOT_FOUND;
  out = it->second;
  return ERROR_SUCCESS;
}

// Hands `bytes` to the caller the way RegQueryValueEx does: a null data
// pointer asks for the size only; a buffer too small gets nothing and the
// size it needs.
LONG answervalue(const std::string& bytes, DWORD valuetype, LPDWORD type, LPBYTE data,
                 LPDWORD size) {
  if (type) *type = valuetype;
  DWORD need = static_cast<DWORD>(bytes.size());
  if (!data) {
    if (size) *size = need;
    return ERROR_SUCCESS;
  }
  if (!size) return error_invalid_parameter;
  if (*size < need) {
    *size = need;
    return ERROR_MORE_DATA;
  }
  std::memcpy(data, bytes.data(), need);
  *size = need;
  return ERROR_SUCCESS;
}

// ---- message box on the terminal ------------------------------------------

// One answer line from standard input without its line end; nothing at the
// end of input.
std::optional<std::string> readanswer() {
  std::clearerr(stdin);
  std::string line;
  int c;
  while ((c = std::fgetc(stdin)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  if (c == EOF && line.empty()) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  size_t a = line.find_first_not_of(" \t");
  size_t b = line.find_last_not_of(" \t");
  line = a == std::string::npos ? std::string() : line.substr(a, b - a + 1);
  // A piped answer is not seen on the terminal: show it after its prompt.
  if (!isatty(fileno(stdin))) std::printf("%s\n", line.c_str());
  return lower(line);
}

int terminalbox(const std::string& text, const std::string& caption, unsigned type) {
  std::printf("[msgbox %s] %s\n", caption.c_str(), text.c_str());
  unsigned buttons = type & 0xF;
  for (;;) {
    if (buttons == MB_YESNO) std::printf("Yes or No? ");
    else if (buttons == MB_OKCANCEL) std::printf("OK or Cancel? ");
    else std::printf("Press Enter: ");
    std::fflush(stdout);
    auto answer = readanswer();
    if (buttons == MB_YESNO) {
      if (!answer) return IDNO;  // the box closed without an answer
      if (*answer == "yes" || *answer == "y") return IDYES;
      if (*answer == "no" || *answer == "n") return IDNO;
    } else if (buttons == MB_OKCANCEL) {
      if (!answer) return IDCANCEL;
      if (answer->empty() || *answer == "ok" || *answer == "o") return IDOK;
      if (*answer == "cancel" || *answer == "c") return IDCANCEL;
    } else {
      return IDOK;
    }
  }
}

// ---- program start ---------------------------------------------------------

// Splits command-line parameters as a Windows program's start-up code does:
// blanks and tabs separate arguments, double quotes group (and are dropped),
// backslashes stand for themselves except before a double quote, where \"
// is a quote inside the argument and \\ before it one backslash.
std::vector<std::string> splitparameters(const char* params) {
  std::vector<std::string> args;
  if (!params) return args;
  std::string cur;
  bool have = false;  // an argument has begun, possibly an empty "" one
  bool quoted = false;
  for (const char* p = params; *p; ++p) {
    char c = *p;
    if (c == '\\') {
      // Backslashes stand for themselves unless a double quote follows:
      // then each pair is one backslash and an odd one makes the quote a
      // character of the argument.
      size_t n = 0;
      while (p[n] == '\\') ++n;
      if (p[n] != '"') {
        cur.append(n, '\\');
      } else {
        cur.append(n / 2, '\\');
        if (n % 2 == 1) {
          cur.push_back('"');
          ++p;
        }
      }
      p += n - 1;
      have = true;
    } else if (c == '"') {
      quoted = !quoted;
      have = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (have) args.push_back(cur);
      cur.clear();
      have = false;
    } else {
      cur.push_back(c);
      have = true;
    }
  }
  if (have) args.push_back(cur);
  return args;
}

void writeerrno(int fd, int err) {
  ssize_t n = write(fd, &err, sizeof err);
  (void)n;
}

}  // namespace

// ---- registry --------------------------------------------------------------

std::string registry_unavailable() {
  std::ifstream in;
  std::string why;
  open_registry(in, &why);
  return why;
}

LONG RegOpenKeyExA(HKEY key, const char* subkey, DWORD, REGSAM, PHKEY result) {
  return openkey(key, subkey ? subkey : "", result);
}

LONG RegOpenKeyExW(HKEY key, const wchar_t* subkey, DWORD, REGSAM, PHKEY result) {
  return openkey(key, subkey ? narrow(subkey) : std::string(), result);
}

// Sizes are in bytes with the terminator: the text's bytes plus one.
LONG RegQueryValueExA(HKEY key, const char* name, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD size) {
  regvalue v;
  if (LONG rc = findvalue(key, name ? name : "", v); rc != ERROR_SUCCESS) return rc;
  std::string bytes = v.data;
  if (v.type == REG_SZ) bytes.push_back('\0');
  return answervalue(bytes, v.type, type, data, size);
}

// The wide form answers wchar_t units, which are 4 bytes here (2 on
// Windows), and counts sizes in bytes of those units: a text of n
// characters needs (n + 1) * sizeof(wchar_t) bytes, so a caller's 255-byte
// buffer holds 63 units, 62 characters and the terminator. A caller that
// sizes its buffer in bytes keeps working unchanged; only the capacity in
// characters shrinks.
LONG RegQueryValueExW(HKEY key, const wchar_t* name, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD size) {
  regvalue v;
  if (LONG rc = findvalue(key, name ? narrow(name) : std::string(), v); rc != ERROR_SUCCESS)
    return rc;
  std::string bytes = v.data;
  if (v.type == REG_SZ) {
    std::wstring w = widen(v.data);
    bytes.assign(reinterpret_cast<const char*>(w.c_str()), (w.size() + 1) * sizeof(wchar_t));
  }
  return answervalue(bytes, v.type, type, data, size);
}

LONG RegCloseKey(HKEY key) {
  if (rootname(key)) return ERROR_SUCCESS;
  if (!key) return error_invalid_handle;
  delete key;
  return ERROR_SUCCESS;
}

// ---- message box -------------------------------------------------------

// A null caption reads "Error", as on Windows.
int MessageBoxA(HWND, const char* text, const char* caption, unsigned type) {
  std::string t = text ? text : "";
  std::string c = caption ? caption : "Error";
  if (cadhost::session_active()) return cadhost::messagebox(t, c, type);
  return terminalbox(t, c, type);
}

int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, unsigned type) {
  std::string t = text ? narrow(text) : std::string();
  std::string c = caption ? narrow(caption) : std::string();
  return MessageBoxA(owner, t.c_str(), caption ? c.c_str() : nullptr, type);
}

// ---- program start ---------------------------------------------------------

// The verb and the show command have no meaning here: every start opens the
// program. It runs as a grandchild handed to init, so no zombie is left in
// a long session and nothing waits for it; a pipe closed on exec tells
// whether execv succeeded.
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
  if (!info || !info->lpFile) return 0;
  std::string file = info->lpFile;
  if (file.size() >= 2 && file.front() == '"' && file.back() == '"')
    file = file.substr(1, file.size() - 2);
  std::vector<std::string> args = splitparameters(info->lpParameters);
  args.insert(args.begin(), file);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string dir = info->lpDirectory ? info->lpDirectory : "";

  int status[2];
  if (pipe2(status, O_CLOEXEC) != 0) return 0;
  std::fflush(nullptr);  // the children must not write out our buffers again
  pid_t middle = fork();
  if (middle < 0) {
    close(status[0]);
    close(status[1]);
    return 0;
  }
  if (middle == 0) {
    close(status[0]);
    pid_t child = fork();
    if (child == 0) {
      if (!dir.empty() && chdir(dir.c_str()) != 0) {
        writeerrno(status[1], errno);
        _exit(127);
      }
      execv(argv[0], argv.data());
      writeerrno(status[1], errno);
      _exit(127);
    }
    if (child < 0) writeerrno(status[1], errno);
    _exit(0);
  }
  close(status[1]);
  int ws;
  while (waitpid(middle, &ws, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t n;
  while ((n = read(status[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  close(status[0]);
  bool started = n == 0;  // end of the pipe without an error number: execv ran
  // Windows reports success as a value above 32 and failure as SE_ERR_FNF (2).
  info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(started ? 42 : 2));
  return started ? 1 : 0;
}
