// The transcript of the command line: plain output, the marked lines
// (alerts, the error line, message boxes, dialog events, the host's own
// messages) and the progress bar that a terminal shows below them.
#include "session.h"
#include "api_internal.h"
#include "sds.h"

#include <cstdio>

namespace cadhost {

namespace {
bool at_line_start = true;
bool pending_newline = false;  // after an echoed answer
bool active = false;
bool interactive_input = false;

// The progress bar on a terminal is a line of its own below the output:
// output written while it shows takes its place and the bar follows on the
// next line start, so no text is overwritten and no stale bar stays behind.
std::string bar;        // "" when no bar is shown
bool bar_drawn = false;  // on the current line, which it alone holds

void write(const std::string& s) { std::fwrite(s.data(), 1, s.size(), stdout); }

void hide_bar() {
  if (!bar_drawn) return;
  write("\r\033[K");
  bar_drawn = false;
}

void draw_bar() {
  if (bar.empty() || bar_drawn) return;
  if (!at_line_start) write("\n");  // a line the output left open stays as it is
  at_line_start = true;
  write("\r" + bar);
  bar_drawn = true;
}

void out(const std::string& s) {
  if (s.empty()) return;
  hide_bar();
  write(s);
  at_line_start = s.back() == '\n';
  if (at_line_start) draw_bar();
  std::fflush(stdout);
}

const char* markname(mark m) {
  switch (m) {
    case mark::alert: return "alert";
    case mark::error: return "error";
    case mark::msgbox: return "msgbox";
    case mark::dialog: return "dialog";
    case mark::host: return "host";
    default: return "";
  }
}
}  // namespace

void show_progress(const std::string& line) {
  if (!isatty(STDOUT_FILENO)) return;
  hide_bar();
  bar = line;
  draw_bar();
  std::fflush(stdout);
}

void transcript(mark kind, const std::string& text) {
  if (kind == mark::echo) {
    if (interactive_input) {
      at_line_start = true;  // the terminal showed what was typed
      return;
    }
    if (pending_newline) out("\n");
    out(text);
    pending_newline = true;
    at_line_start = false;
    return;
  }
  if (kind == mark::plain) {
    if (text.empty()) return;
    if (pending_newline && text[0] != '\n') out("\n");
    pending_newline = false;
    out(text);
    return;
  }
  if (!at_line_start || pending_newline) out("\n");
  pending_newline = false;
  std::string t = text;
  while (!t.empty() && t.front() == '\n') t.erase(t.begin());
  while (!t.empty() && t.back() == '\n') t.pop_back();
  out("[" + std::string(markname(kind)) + "] " + t + "\n");
}

bool session_active() { return active; }
bool interactive() { return interactive_input; }
void set_interactive(bool on) { interactive_input = on; }

void set_session_active(bool on) { active = on; }

void report_break() { transcript(mark::plain, at_line_start ? "*Cancel*\n" : "\n*Cancel*\n"); }

}  // namespace cadhost
