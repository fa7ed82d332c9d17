// The menu installer: registry reads, the loader lines, the start-up script
// and the start of the CAD program.
#include "menuinst.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "win32.h"

namespace installer {

namespace {

// Registry values are read into buffers of this many bytes, terminator
// included; a longer value fails the read.
constexpr DWORD reg_capacity = 255;

constexpr char path_separator = '/';

// The start record has the size the 64-bit Windows shell expects.
static_assert(sizeof(SHELLEXECUTEINFOA) == 112);

const char* const suite_key = "SOFTWARE\\VornSoftware\\VornSuite";

// Programs a drawing may be opened with that load the suite's menus; the
// first four are compared on the path's last 8 characters, all by byte.
constexpr std::string_view host_programs[] = {"icad.exe", "pcad.exe", "WCAD.exe", "acad.exe",
                                             "bricscad.exe"};

// Reads a string value of `subkey` below `root`; the default value when
// `name` is null.
std::optional<std::string> read_string(HKEY root, const std::string& subkey, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  char buffer[reg_capacity] = {};
  DWORD size = reg_capacity;
  LONG rc = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return std::nullopt;
  // A value stored without a terminator (or not a string) ends at the size read.
  return std::string(buffer, strnlen(buffer, size));
}

// Writes `text` to the file opened with `mode`; a file that cannot be
// opened or written is reported on standard error ("cannot <opening>
// <what> <path>"), rather than the run going on writing to nothing.
bool writefile(const std::string& path, const char* mode, const std::string& text,
               const char* what, const char* opening) {
  std::FILE* f = std::fopen(path.c_str(), mode);
  if (!f) {
    std::fprintf(stderr, "menuinst: cannot %s %s %s: %s\n", opening, what, path.c_str(),
                 std::strerror(errno));
    return false;
  }
  bool written = std::fputs(text.c_str(), f) >= 0;
  int err = errno;
  if (std::fclose(f) != 0 && written) {
    written = false;
    err = errno;
  }
  if (!written)
    std::fprintf(stderr, "menuinst: cannot write %s %s: %s\n", what, path.c_str(),
                 std::strerror(err));
  return written;
}

}  // namespace

const char* const question_caption = "Install VornSoftware Menus";

std::string escapepath(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::string exepath(std::string_view command) {
  if (!command.empty() && command[0] == '"') {
    size_t close = command.find('"', 1);
    return std::string(command.substr(1, close == std::string_view::npos ? close : close - 1));
  }
  return std::string(command.substr(0, command.find(' ')));
}

int wildmatch(std::string_view pattern, std::string_view text) {
  size_t p = 0, t = 0;
  // Up to the pattern's first star every character must match in place.
  while (t < text.size() && !(p < pattern.size() && pattern[p] == '*')) {
    if (p >= pattern.size() || (pattern[p] != text[t] && pattern[p] != '?')) return 0;
    ++p;
    ++t;
  }
  // Then each star remembers where to try again: after itself in the
  // pattern, one character further in the text.
  size_t retry_p = 0, retry_t = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      if (++p == pattern.size()) return 1;
      retry_p = p;
      retry_t = t + 1;
    } else if (p < pattern.size() && (pattern[p] == text[t] || pattern[p] == '?')) {
      ++p;
      ++t;
    } else {
      p = retry_p;
      t = retry_t++;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size() ? 1 : 0;
}

bool ishostcad(std::string_view program, std::string_view quoted) {
  bool named = false;
  for (std::string_view name : host_programs)
    if (program.ends_with(name)) named = true;
  return named && !wildmatch("*Carlson*", quoted) && !wildmatch("*MicroSurvey*", quoted);
}

std::string loader_path(const std::string& folder) {
  return folder + "ztvorn" + path_separator + "aVornSrfLoader.lsp";
}

std::string script_path(const std::string& folder) {
  return folder + "ztvorn" + path_separator + "gocad.scr";
}

std::string loader_lines(const std::string& folder) {
  return "(setq ztpath \"" + escapepath(folder) + "\")\n(dovornsrfpath)\n";
}

std::string load_line(const std::string& loader) {
  // The path is escaped, not the quotes that delimit it.
  return "(LOAD \"" + escapepath(loader) + "\")";
}

std::string script_text(const std::string& loader) { return load_line(loader) + "\n;;End of script"; }

std::string command_line_arg(std::string_view text) {
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : text) {
    if (c == '\\') {
      ++backslashes;
    } else {
      // Backslashes before a quote are doubled and the quote escaped.
      if (c == '"') out.append(backslashes + 1, '\\');
      backslashes = 0;
    }
    out.push_back(c);
  }
  // So are those before the closing quote.
  out.append(backslashes, '\\');
  return out + "\"";
}

std::string script_params(const std::string& script) { return " /b " + command_line_arg(script); }

std::string question(const std::string& quoted_program) {
  return "Do you want to install the VornSoftware menus in \n" + quoted_program;
}

int run() {
  auto folder = read_string(HKEY_CURRENT_USER, suite_key, "Install_Dir");
  if (!folder) {
    // Without any registry there is nothing to install from: say so, where
    // a missing value of a registry that is there ends the run silently.
    if (std::string why = registry_unavailable(); !why.empty())
      std::fprintf(stderr, "menuinst: no registry to read the installation folder from: %s\n",
                   why.c_str());
    return 1;
  }

  // The loader lines go out whatever the later reads give.
  std::string loader = loader_path(*folder);
  if (!writefile(loader, "a", loader_lines(*folder), "the loader", "append to"))
    return 1;

  auto prog_id = read_string(HKEY_CLASSES_ROOT, ".dwg", nullptr);
  if (!prog_id) return 1;
  auto command = read_string(HKEY_CLASSES_ROOT, *prog_id + "\\shell\\open\\command", nullptr);
  if (!command) return 1;

  std::string program = exepath(*command);
  std::string quoted = "\"" + program + "\"";
  bool recognised = ishostcad(program, quoted);

  std::string script = script_path(*folder);
  if (!writefile(script, "w", script_text(loader), "the start-up script", "create"))
    return 1;

  // Both files are closed: the CAD program reads them complete.
  if (recognised &&
      MessageBoxA(nullptr, question(quoted).c_str(), question_caption, MB_YESNO) == IDYES) {
    std::string params = script_params(script);
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.lpVerb = "open";
    info.lpFile = quoted.c_str();
    info.lpParameters = params.c_str();
    info.nShow = SW_SHOW;
    ShellExecuteExA(&info);  // whether it started does not change the exit code
  }
  return 0;
}

}  // namespace installer
