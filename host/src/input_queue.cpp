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
std::deque<std::string> front_lines;
std::deque<std::string> script_lines;
bool read_stdin = true;
bool stdin_eof = false;

bool next_raw(std::string& line) {
  if (!front_lines.empty()) {
    line = front_lines.front();
    front_lines.pop_front();
    return true;
  }
  if (!script_lines.empty()) {
    line = script_lines.front();
    script_lines.pop_front();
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
  return true;
}
}  // namespace

void push_input_front(const std::vector<std::string>& lines) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) front_lines.push_front(*it);
}

void add_script(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::string line;
  while (std::getline(f, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    script_lines.push_back(line);
  }
}

void set_stdin_input(bool on) { read_stdin = on; }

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
  line = *l;
  size_t a = line.find_first_not_of(" \t");
  size_t b = line.find_last_not_of(" \t");
  line = a == std::string::npos ? std::string() : line.substr(a, b - a + 1);
  if (line.empty()) return answer::none;
  if (lower(line) == "*cancel*") return answer::cancel;
  return answer::value;
}

int messagebox(const std::string& text, const std::string& caption, unsigned type) {
  const bool yesno = (type & 0xF) == 0x4;  // MB_YESNO
  transcript(mark::msgbox, (caption.empty() ? "" : caption + ": ") + text +
                               (yesno ? " [yes/no]" : " [OK]"));
  for (;;) {
    auto line = read_line();
    if (!line) return yesno ? 7 : 1;  // end of input: No, or OK
    std::string a = lower(*line);
    if (!yesno) return 1;  // IDOK
    if (a == "yes" || a == "y") return 6;  // IDYES
    if (a == "no" || a == "n") return 7;   // IDNO
    transcript(mark::host, "Answer yes or no.");
  }
}

}  // namespace cadhost
