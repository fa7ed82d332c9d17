// menuinst: points the suite's LISP loader at the installation folder,
// writes the start-up script that loads it and, after asking, starts the
// CAD program registered for drawings with that script.
#pragma once

#include <string>
#include <string_view>

namespace installer {

// A copy of `text` that can stand inside a LISP string: every backslash
// doubled and every double quote written \" (a folder name may hold one).
std::string escapepath(std::string_view text);

// The program of an open command: between the first two double quotes when
// the command begins with one, else everything before the first blank.
std::string exepath(std::string_view command);

// 1 when the whole text matches the pattern ("*" any run, "?" one
// character, case-sensitive), else 0.
int wildmatch(std::string_view pattern, std::string_view text);

// True when the program path ends in one of the recognised CAD programs'
// names (exact case) and its quoted form names no Carlson or MicroSurvey
// folder.
bool ishostcad(std::string_view program, std::string_view quoted);

// Paths below the installation folder, which ends in a separator.
std::string loader_path(const std::string& folder);
std::string script_path(const std::string& folder);

// The two lines appended to the loader on every run.
std::string loader_lines(const std::string& folder);
// The first line of the start-up script: LOAD of the loader path.
std::string load_line(const std::string& loader);
// The whole start-up script.
std::string script_text(const std::string& loader);
// A text as one argument of a command line: in double quotes, a double
// quote in it written \" and the backslashes before a quote or the closing
// quote doubled; other backslashes as they are.
std::string command_line_arg(std::string_view text);
// The parameters the CAD program is started with: /b and the script.
std::string script_params(const std::string& script);
// The question asked before the start.
std::string question(const std::string& quoted_program);
extern const char* const question_caption;

// The whole run: answers the exit code, 0 or 1.
int run();

}  // namespace installer
