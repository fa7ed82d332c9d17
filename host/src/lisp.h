// The host's small LISP: enough of AutoLISP to drive plug-ins from scripts
// (setq, defun, quote, arithmetic, strings, lists, load, setvar/getvar and
// calls of the functions that plug-ins define).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "hosttypes.h"

namespace cadhost::lisp {

struct cell;
using value = std::shared_ptr<const cell>;  // null is nil

struct symbol {
  std::string name;  // lower-case
};
struct list {
  std::vector<value> items;
  value tail;     // dotted pair's cdr when not null
  int depth = 1;  // nesting: 1 for a list of atoms
};
struct ename {
  hostname n;
  bool pickset = false;
};
struct truth {};

struct cell {
  std::variant<truth, int32_t, double, std::string, symbol, list, ename> v;
};

value make_int(int32_t i);
value make_real(double d);
value make_string(const std::string& s);
value make_symbol(const std::string& s);
value make_list(std::vector<value> items, value tail = nullptr);
value make_t();
value make_ename(const int64_t n[2], bool pickset);

bool is_nil(const value& v);
std::string print(const value& v, bool quoted = true);

// A parse or evaluation error; the message is shown in the transcript.
struct error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The user's break ended the evaluation (see environment::user_break); no
// error: the break has been reported where it was taken.
struct cancelled {};

// Lists nest, and evaluation (nested forms, calls of user functions)
// recurses, at most this deep. Deeper ones are refused with a "too deep"
// error instead of overflowing the host's stack; reading, printing and
// freeing a list all recurse through its nesting.
inline constexpr int max_depth = 2000;

// Reads every form of a text. Throws error on bad syntax; `incomplete` is set
// (instead of throwing) when the text ends inside a form.
std::vector<value> read_all(const std::string& text, bool* incomplete = nullptr);

struct userfunc {
  std::vector<std::string> params, locals;
  std::vector<value> body;
};

using builtin = std::function<value(const std::vector<value>&)>;

class environment {
 public:
  environment();
  value eval(const value& form);
  value get(const std::string& name) const;
  void set(const std::string& name, value v);
  void define_builtin(const std::string& name, builtin fn);
  // Looks a function up for a call; the host adds plug-in functions through this.
  std::function<bool(const std::string& name, const std::vector<value>& args, value& result)>
      external;
  // Polled after each pass of a while loop: true when the user broke off
  // (Ctrl-C, a waiting *cancel* line), which ends the whole evaluation with
  // `cancelled`. Without it loops run until their condition ends them.
  std::function<bool()> user_break;

 private:
  value apply(const std::string& name, const std::vector<value>& args);
  std::map<std::string, value> vars_;
  std::map<std::string, builtin> builtins_;
  std::map<std::string, userfunc> userfuncs_;
  int depth_ = 0;  // forms being evaluated, one inside the other
};

}  // namespace cadhost::lisp
