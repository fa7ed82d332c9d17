// The DCL dialog-file reader: a lexer, a parser of the top-level
// definitions, which are either dialogs (`name : dialog { ... }`) or
// prototypes of new tile types (`mybox : edit_box { ... }`, used as
// `: mybox { ... }` or `mybox;`), and the expansion of every definition
// against the predefined tiles.
#include "dcl_parser.h"

#include <cctype>
#include <cstdint>
#include <set>

#include "call_stack.h"
#include "hosttypes.h"

namespace cadhost::dcl {
namespace {

// One `name = value;` pair of a tile, kept in file order; expansion later folds the pairs into a
// map, so a later pair with the same name overrides an earlier one.
struct dcl_attr {
  std::string name;
  std::wstring value;  // strings unescaped; numbers and names as written
};

// One tile as written: its type (a predefined tile or a prototype) with the
// attributes and children given here.
struct dcl_node {
  std::string type;
  int line = 0;
  std::vector<dcl_attr> attrs;
  std::vector<dcl_node> children;
};

// The top-level definitions of one file, by name.
struct dcl_defs {
  std::map<std::string, dcl_node> byname;
  // Definition names in the order they appear, because `byname` sorts them alphabetically;
  // read_dialogs walks this list, so expansion errors surface in file order.
  std::vector<std::string> order;
};

enum class tok { name, string, number, colon, lbrace, rbrace, equals, semicolon, end };

struct token {
  // A default token is `end`, which is what next() returns once the source is used up.
  tok kind = tok::end;
  std::string text;
  int line = 0;
};

// Produces tokens one at a time from a source it only refers to, so the string must outlive the
// lexer; `line_` counts newlines so each token and error carries a 1-based line.
class lexer {
 public:
  explicit lexer(const std::string& src) : s_(src) {}

  token next() {
    skip_blanks_and_comments();
    token t;
    t.line = line_;
    if (i_ >= s_.size()) return t;
    char c = s_[i_];
    // Builds a one-character token; the lambda fills `t` by reference and returns a copy after
    // stepping past the character.
    auto single = [&](tok k) {
      t.kind = k;
      t.text = std::string(1, c);
      ++i_;
      return t;
    };
    switch (c) {
      case ':': return single(tok::colon);
      case '{': return single(tok::lbrace);
      case '}': return single(tok::rbrace);
      case '=': return single(tok::equals);
      case ';': return single(tok::semicolon);
      case '"': return string_token(t);
      default: break;
    }
    if (is_name_start(c)) {
      size_t b = i_;
      while (i_ < s_.size() && is_name_char(s_[i_])) ++i_;
      t.kind = tok::name;
      t.text = s_.substr(b, i_ - b);
      return t;
    }
    // A sign or a dot starts a number here, so `-`, `+` or `.` not followed by a digit fails in
    // number_token as a malformed number.
    if (is_digit(c) || c == '-' || c == '+' || c == '.') return number_token(t);
    if (c == '@') throw syntax_error(line_, "directives such as @include are not supported");
    throw syntax_error(line_, std::string("unexpected character '") + c + "'");
  }

 private:
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  static bool is_name_start(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  }
  static bool is_name_char(char c) { return is_name_start(c) || is_digit(c); }

  // Repeatedly eats whitespace, `//` comments up to but not including the newline (so the newline
  // still bumps `line_`), and block comments, counting every newline it passes.
  void skip_blanks_and_comments() {
    while (i_ < s_.size()) {
      char c = s_[i_];
      if (c == '\n') {
        ++line_;
        ++i_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++i_;
      } else if (c == '/' && i_ + 1 < s_.size() && s_[i_ + 1] == '/') {
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
      } else if (c == '/' && i_ + 1 < s_.size() && s_[i_ + 1] == '*') {
        // Remembered so an unclosed block comment is reported where it opened, not at the end of
        // the file.
        int start = line_;
        i_ += 2;
        while (i_ < s_.size() && !(s_[i_] == '*' && i_ + 1 < s_.size() && s_[i_ + 1] == '/')) {
          if (s_[i_] == '\n') ++line_;
          ++i_;
        }
        if (i_ >= s_.size()) throw syntax_error(start, "comment opened with /* is never closed");
        i_ += 2;
      } else {
        break;
      }
    }
  }

  // Reads a quoted string on a single line; a newline or end of source before the closing quote is
  // an error reported on the opening line.
  token string_token(token& t) {
    ++i_;  // opening quote
    std::string out;
    for (;;) {
      if (i_ >= s_.size() || s_[i_] == '\n') throw syntax_error(t.line, "string without its closing quote");
      char c = s_[i_++];
      if (c == '"') break;
      // A backslash right before a newline is not an escape: it is kept as text, and the next pass
      // then meets the newline and throws.
      if (c == '\\' && i_ < s_.size() && s_[i_] != '\n') {
        char e = s_[i_++];
        switch (e) {
          case '"': out += '"'; break;
          case '\\': out += '\\'; break;
          case 'n': out += '\n'; break;
          case 't': out += '\t'; break;
          // For example `"a\d"` yields the three characters a, backslash, d.
          default:  // not an escape: keep both characters
            out += '\\';
            out += e;
            break;
        }
        continue;
      }
      out += c;
    }
    t.kind = tok::string;
    t.text = out;
    return t;
  }

  // Accepts an optional sign, digits with an optional fraction, then an exponent only when digits
  // follow it: `1.5e-3` is one token, while `2e` gives the number `2` and then the name `e`.
  token number_token(token& t) {
    size_t b = i_;
    if (s_[i_] == '-' || s_[i_] == '+') ++i_;
    size_t digits = 0;
    while (i_ < s_.size() && is_digit(s_[i_])) ++i_, ++digits;
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      while (i_ < s_.size() && is_digit(s_[i_])) ++i_, ++digits;
    }
    // `digits` counts both sides of the dot, so `.5` and `5.` pass but a bare `-` or `.` does not.
    if (digits == 0) throw syntax_error(line_, "malformed number \"" + s_.substr(b, i_ - b) + "\"");
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      size_t e = i_ + 1;
      if (e < s_.size() && (s_[e] == '-' || s_[e] == '+')) ++e;
      if (e < s_.size() && is_digit(s_[e])) {
        i_ = e;
        while (i_ < s_.size() && is_digit(s_[i_])) ++i_;
      }
    }
    t.kind = tok::number;
    t.text = s_.substr(b, i_ - b);
    return t;
  }

  const std::string& s_;
  size_t i_ = 0;
  int line_ = 1;
};

// The tile types the engine knows by itself; every other type is a
// definition, the file's own or one of the predefined ones below.
const std::set<std::string>& primitive_types() {
  // Built once on first call; parse_file refuses to redefine these names, and expand_type checks
  // them before any definition.
  static const std::set<std::string> types = {
      "dialog",       "row",          "column",        "boxed_row",          "boxed_column",
      "radio_row",    "radio_column", "boxed_radio_row", "boxed_radio_column", "concatenation",
      "paragraph",    "text",         "text_part",     "edit_box",           "toggle",
      "radio_button", "button",       "image_button",  "image",              "list_box",
      "popup_list",   "slider",       "spacer",        "default_dcl_settings"};
  return types;
}

class parser {
 public:
  // Reads the first token at once, so `cur_` always holds the token not yet consumed.
  explicit parser(const std::string& src) : lex_(src) { advance(); }

  // Each top-level entry must be `name : type { ... }`; the colon is checked before the name is
  // tested against predefined tiles and earlier definitions.
  dcl_defs parse_file() {
    dcl_defs defs;
    std::map<std::string, int> first_line;
    while (cur_.kind != tok::end) {
      if (cur_.kind != tok::name)
        throw syntax_error(cur_.line, "expected the name of a definition, found " + describe(cur_));
      token name = cur_;
      advance();
      expect(tok::colon, "after the definition name \"" + name.text + "\"");
      if (primitive_types().count(name.text))
        throw syntax_error(name.line, "\"" + name.text + "\" is a predefined tile and cannot be redefined");
      // `first_line` exists only so the duplicate message can point at the earlier definition.
      auto seen = first_line.find(name.text);
      if (seen != first_line.end())
        throw syntax_error(name.line, "\"" + name.text + "\" is defined twice (first on line " +
                                          std::to_string(seen->second) + ")");
      first_line[name.text] = name.line;
      defs.byname[name.text] = tile_body(name.line);
      defs.order.push_back(name.text);
    }
    return defs;
  }

 private:
  // Strings are not quoted back into messages, since their text was unescaped and may span odd
  // characters.
  static std::string describe(const token& t) {
    switch (t.kind) {
      case tok::end: return "the end of the file";
      case tok::string: return "a string";
      default: return "\"" + t.text + "\"";
    }
  }

  void advance() { cur_ = lex_.next(); }

  // Consumes the current token if it has the expected kind; `where` completes the message, and
  // only the five punctuation kinds listed may be passed, as `at` throws for others.
  void expect(tok kind, const std::string& where) {
    static const std::map<tok, std::string> shown = {
        {tok::colon, "':'"}, {tok::lbrace, "'{'"}, {tok::rbrace, "'}'"},
        {tok::equals, "'='"}, {tok::semicolon, "';'"}};
    if (cur_.kind != kind)
      throw syntax_error(cur_.line, "expected " + shown.at(kind) + " " + where + ", found " + describe(cur_));
    advance();
  }

  // Tiles nest at most this deep; a deeper file is refused rather than
  // parsed by ever deeper recursion. Real dialogs nest a handful of levels.
  static constexpr int max_nesting = 64;

  // `TYPE { body }`, the ':' already read; `depth` counts the tiles around it.
  dcl_node tile_body(int line, int depth = 0) {
    if (depth >= max_nesting)
      throw syntax_error(line, "too deep: tiles nested more than " + std::to_string(max_nesting) + " levels");
    // Besides the fixed level limit, the recursion also stops if the call stack runs low, with the
    // depth reached in the message.
    if (stack_nearly_full())
      throw syntax_error(line, "too deep: tiles nested " + std::to_string(depth) + " levels, more than the stack holds");
    if (cur_.kind != tok::name) throw syntax_error(cur_.line, "expected a tile type after ':', found " + describe(cur_));
    dcl_node n;
    n.type = cur_.text;
    n.line = line;
    advance();
    // Taken before `{` is consumed, so an unclosed brace is reported on its own line.
    int open_line = cur_.line;
    expect(tok::lbrace, "after the tile type \"" + n.type + "\"");
    for (;;) {
      if (cur_.kind == tok::rbrace) {
        advance();
        return n;
      }
      if (cur_.kind == tok::end)
        throw syntax_error(cur_.line, "the '{' of line " + std::to_string(open_line) + " is never closed");
      // `: type { ... }` inside a body is a nested tile, parsed recursively one level deeper.
      if (cur_.kind == tok::colon) {
        int l = cur_.line;
        advance();
        n.children.push_back(tile_body(l, depth + 1));
        continue;
      }
      if (cur_.kind != tok::name)
        throw syntax_error(cur_.line, "expected an attribute or a tile, found " + describe(cur_));
      token name = cur_;
      advance();
      if (cur_.kind == tok::semicolon) {  // `name;` places a tile of that type
        advance();
        dcl_node child;
        child.type = name.text;
        child.line = name.line;
        n.children.push_back(std::move(child));
        continue;
      }
      expect(tok::equals, "or ';' after \"" + name.text + "\"");
      // A value may be a string, a number or a bare name such as `centered`; all three are stored
      // as their text.
      if (cur_.kind != tok::string && cur_.kind != tok::number && cur_.kind != tok::name)
        throw syntax_error(cur_.line, "expected a value for attribute \"" + name.text + "\", found " + describe(cur_));
      n.attrs.push_back({name.text, widen(cur_.text)});
      int value_line = cur_.line;
      advance();
      // A forgotten ';' is reported on the line of the value, not of the next token.
      if (cur_.kind != tok::semicolon)
        throw syntax_error(value_line, "expected ';' after the value of attribute \"" + name.text +
                                           "\", found " + describe(cur_));
      advance();
    }
  }

  lexer lex_;
  token cur_;
};

// The predefined tiles every dialog file may use, written in DCL itself.
const char* const predefined_source = R"DCL(
retirement_button : button { fixed_width = true; alignment = centered; }
ok_button : retirement_button { label = "OK"; key = "accept"; is_default = true; }
cancel_button : retirement_button { label = "Cancel"; key = "cancel"; is_cancel = true; }
help_button : retirement_button { label = "Help..."; key = "help"; is_help = true; }
info_button : retirement_button { label = "Info..."; key = "info"; }
ok_only : column { fixed_width = true; alignment = centered; : ok_button { is_cancel = true; } }
ok_cancel : row { fixed_width = true; alignment = centered; ok_button; cancel_button; }
ok_cancel_help : row { fixed_width = true; alignment = centered; ok_button; cancel_button; help_button; }
ok_cancel_help_info : row { fixed_width = true; alignment = centered; ok_button; cancel_button; help_button; info_button; }
errtile : text { key = "error"; label = ""; }
ok_cancel_err : column { ok_cancel; errtile; }
ok_cancel_help_errtile : column { ok_cancel_help; errtile; }
spacer_0 : spacer { width = 0; height = 0; }
spacer_1 : spacer { width = 1; height = 1; }
)DCL";

// The predefined tiles are parsed once, on first use, and shared by every file.
const dcl_defs& predefined() {
  static const dcl_defs defs = parser(predefined_source).parse_file();
  return defs;
}

// Resolves each tile's type down to a primitive kind; it holds a reference to the file's
// definitions, which must outlive it.
class expander {
 public:
  explicit expander(const dcl_defs& file) : file_(file) {}

  // The type's own expansion comes first, then this node's attributes override it and its children
  // are appended: `: ok_button { is_cancel = true; }` becomes a button with fixed_width and
  // alignment from retirement_button, label, key and is_default from ok_button, then is_cancel.
  expanded expand(const dcl_node& n, int depth = 0) {
    // Depth grows both for children and for each step through a prototype, so a cycle such as `a :
    // b {}` with `b : a {}` passes 64 and is reported as a loop.
    if (depth > 64) throw syntax_error(n.line, "tile definitions refer to each other in a loop");
    if (stack_nearly_full())
      throw syntax_error(n.line, "too deep: tile definitions nested more than the stack holds");
    expanded e = expand_type(n.type, n.line, depth);
    for (const auto& a : n.attrs) e.attrs[a.name] = a.value;
    for (const auto& c : n.children) e.children.push_back(expand(c, depth + 1));
    return e;
  }

 private:
  // The file's definitions are searched before the predefined ones, so a file may shadow a
  // predefined name such as ok_cancel.
  expanded expand_type(const std::string& type, int line, int depth) {
    if (primitive_types().count(type)) return expanded{type, {}, {}};
    auto it = file_.byname.find(type);
    if (it != file_.byname.end()) return expand(it->second, depth + 1);
    it = predefined().byname.find(type);
    if (it != predefined().byname.end()) return expand(it->second, depth + 1);
    throw syntax_error(line, "unknown tile type \"" + type + "\"");
  }

  const dcl_defs& file_;
};

}  // namespace

// Every definition is expanded, prototypes included, so an unknown type in an unused prototype
// still fails the whole file; only definitions whose final kind is `dialog` are returned, which
// includes prototypes built on `dialog`.
std::map<std::string, expanded> read_dialogs(const std::string& source) {
  std::map<std::string, expanded> dialogs;
  dcl_defs defs = parser(source).parse_file();
  expander x(defs);
  for (const auto& n : defs.order) {
    expanded e = x.expand(defs.byname.at(n));
    if (e.kind == "dialog") dialogs.emplace(n, std::move(e));
  }
  return dialogs;
}

}  // namespace cadhost::dcl
