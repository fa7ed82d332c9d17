// The host's input: answers typed on a command's line, the scripts' lines
// and standard input, in that order; prompts answered from them, and the
// message boxes they answer.
#include "session.h"
#include "api_internal.h"
#include "sds.h"

#include <cstdio>
#include <deque>
#include <fstream>

namespace cadhost {

namespace {
// A script line and where it comes from, for messages that name it.
struct scriptline {
  std::string text;
  size_t file = 0;  // index into script_names
  size_t number = 0;
};
std::deque<std::string> front_lines;
std::deque<scriptline> script_lines;
std::vector<std::string> script_names;
bool read_stdin = true;
bool stdin_eof = false;
size_t stdin_number = 0;
bool keep_going = false;
bool input_stopped = false;
// "FILE:LINE" of the last script or standard-input line read; answers typed
// after a command on its line share that command's line.
std::string where_read;

std::string trim_blanks(const std::string& line) {
  const size_t a = line.find_first_not_of(" \t\r");
  const size_t b = line.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : line.substr(a, b - a + 1);
}

// "*cancel*" in any case, blanks around it allowed: the script's Esc. A
// command polling the break asks it once a record, so any other line is told
// apart at its first character, without copying it.
bool is_cancel(const std::string& line) {
  const size_t a = line.find_first_not_of(" \t\r");
  if (a == std::string::npos || line[a] != '*') return false;
  return lower(trim_blanks(line)) == "*cancel*";
}

// Takes the next script line, noting where it comes from.
std::string pop_script_line() {
  const scriptline& l = script_lines.front();
  std::string text = l.text;
  where_read = script_names[l.file] + ":" + std::to_string(l.number);
  script_lines.pop_front();
  return text;
}

bool next_raw(std::string& line) {
  if (input_stopped) return false;
  if (!front_lines.empty()) {
    line = front_lines.front();
    front_lines.pop_front();
    return true;
  }
  if (!script_lines.empty()) {
    line = pop_script_line();
    return true;
  }
  if (!read_stdin || stdin_eof) return false;
  std::string s;
  int c;
  bool any = false;
  while ((c = std::fgetc(stdin)) != EOF) {
    any = true;
    if (c == '\n') break;
    s.push_back(static_cast<char>(c));
  }
  if (!any) {
    stdin_eof = true;
    return false;
  }
  line = s;
  where_read = "standard input:" + std::to_string(++stdin_number);
  return true;
}
}  // namespace

void push_input_front(const std::vector<std::string>& lines) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) front_lines.push_front(*it);
}

bool take_script_break() {
  if (input_stopped) return false;
  const bool front = !front_lines.empty();
  if (!front && script_lines.empty()) return false;
  if (!is_cancel(front ? front_lines.front() : script_lines.front().text)) return false;
  if (front) {
    front_lines.pop_front();
  } else {
    pop_script_line();
  }
  return true;
}

void add_script(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::string line;
  size_t number = 0;
  script_names.push_back(path);
  while (std::getline(f, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    script_lines.push_back({line, script_names.size() - 1, ++number});
  }
}

void set_stdin_input(bool on) { read_stdin = on; }
void set_keep_going(bool on) { keep_going = on; }
bool input_has_stopped() { return input_stopped; }
std::string input_location() { return where_read; }

bool failures_stop_input() { return !keep_going && !interactive() && session_active(); }

bool stop_input(const std::string& message, const std::string& where) {
  if (!failures_stop_input()) return false;
  transcript(mark::host, (where.empty() ? std::string() : where + ": ") + message);
  input_stopped = true;
  front_lines.clear();
  ++S().errors;
  return true;
}

bool stop_input(const std::string& message) { return stop_input(message, where_read); }

bool report_line(const std::string& message, const std::string& where) {
  if (stop_input(message, where)) return true;
  // A script run with --keep-going names the line as a stopped script does.
  const bool name_line = keep_going && !interactive() && session_active() && !where.empty();
  transcript(mark::host, name_line ? where + ": " + message : message);
  return false;
}

bool stop_at_failed_call(const std::string& where) {
  std::string name;
  name.swap(S().failed_call);
  if (name.empty()) return false;
  return stop_input(name + " failed.", where);
}

bool reject_line(const std::string& message) { return report_line(message, where_read); }

std::optional<std::string> read_line() {
  std::string line;
  if (!next_raw(line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  transcript(mark::echo, line);
  return line;
}

answer prompt_line(const std::string& prompt, std::string& line) {
  transcript(mark::plain, prompt);
  auto l = read_line();
  if (!l) return answer::eof;
  line = trim_blanks(*l);
  if (line.empty()) return answer::none;
  if (is_cancel(line)) return answer::cancel;
  return answer::value;
}

int messagebox(const std::string& text, const std::string& caption, unsigned type) {
  const bool yesno = (type & 0xF) == 0x4;  // MB_YESNO
  transcript(mark::msgbox, (caption.empty() ? "" : caption + ": ") + text +
                               (yesno ? " [yes/no]" : " [OK]"));
  if (!yesno) return 1;  // IDOK: an OK-only box takes no answer line
  for (;;) {
    auto line = read_line();
    if (!line) return 7;  // end of input: No
    std::string a = lower(*line);
    if (a == "yes" || a == "y") return 6;  // IDYES
    if (a == "no" || a == "n") return 7;   // IDNO
    if (reject_line("Answer yes or no.")) return 7;
  }
}

}  // namespace cadhost
