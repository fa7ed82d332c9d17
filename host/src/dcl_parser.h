// The DCL dialog-file reader of the host's dialog engine: the lexer, the
// parser of top-level definitions (dialogs and prototypes of new tile types)
// and the expansion of every definition against the predefined tiles.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace cadhost::dcl {

// A file that cannot be read as DCL, at its line.
struct syntax_error : std::runtime_error {
  int line;
  syntax_error(int l, const std::string& what) : std::runtime_error(what), line(l) {}
};

// A tile with its type reduced to one the engine knows.
struct expanded {
  std::string kind;
  std::map<std::string, std::wstring> attrs;
  std::vector<expanded> children;
};

// The dialogs a DCL source defines, by name, expanded. A file that names an
// unknown tile type fails like a syntax error (throws syntax_error).
std::map<std::string, expanded> read_dialogs(const std::string& source);

}  // namespace cadhost::dcl
