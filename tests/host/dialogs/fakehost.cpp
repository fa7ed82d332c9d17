/*
 * Implements the fake host session that fakehost.h declares. All state lives in file-scope
 * variables: the queued input lines, the recorded transcript, the support folders, and the
 * interactive and stopping flags. Tests set that state through the fakehost functions, and the
 * dialog engine reads and writes the same state through the cadhost functions defined below. reset
 * must run before each test, because nothing else clears the state between tests.
 */
#include "fakehost.h"

#include <deque>
#include <filesystem>

namespace {
std::deque<std::string> input_lines;
std::vector<fakehost::line> recorded;
std::vector<std::string> support_dirs;
bool is_interactive = false;
bool stopping = false;
}  // namespace

namespace fakehost {

void reset() {
  input_lines.clear();
  recorded.clear();
  support_dirs.clear();
  is_interactive = false;
  stopping = false;
}

// Replaces any lines still unread rather than appending to them.
void set_input(std::vector<std::string> input) { input_lines.assign(input.begin(), input.end()); }

size_t pending_input() { return input_lines.size(); }
void set_interactive(bool on) { is_interactive = on; }
void set_stopping(bool on) { stopping = on; }
void add_support_dir(const std::string& dir) { support_dirs.push_back(dir); }
const std::vector<line>& transcript() { return recorded; }

std::vector<std::string> lines_of(cadhost::mark kind) {
  std::vector<std::string> out;
  for (const auto& l : recorded)
    if (l.kind == kind) out.push_back(l.text);
  return out;
}

}  // namespace fakehost

namespace cadhost {

void transcript(mark kind, const std::string& text) { recorded.push_back({kind, text}); }

// Each line handed out is also recorded as an echo line, so a test can see exactly which lines
// were consumed. An empty queue answers nullopt, which the engine treats as the end of input.
std::optional<std::string> read_line() {
  if (input_lines.empty()) return std::nullopt;
  std::string l = input_lines.front();
  input_lines.pop_front();
  recorded.push_back({mark::echo, l});
  return l;
}

bool interactive() { return is_interactive; }

// When stopping, the message is recorded with its "script:" prefix and the queue is emptied, so
// the next read_line answers end of input. It answers false otherwise, leaving the report to the
// caller.
bool stop_input(const std::string& message) {
  if (!stopping) return false;
  recorded.push_back({mark::host, "script:" + message});
  input_lines.clear();
  return true;
}

// Answers true only when the input was stopped; otherwise the message goes into the transcript as
// a plain host line.
bool reject_line(const std::string& message) {
  if (stop_input(message)) return true;
  recorded.push_back({mark::host, message});
  return false;
}

std::string find_support_file(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The name as given is tried first, then each folder in the order it was added. The error_code
  // overload answers false on a bad path instead of throwing. An empty string means the file was
  // not found.
  if (fs::is_regular_file(name, ec)) return name;
  for (const auto& d : support_dirs) {
    fs::path p = fs::path(d) / name;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return "";
}

}  // namespace cadhost
