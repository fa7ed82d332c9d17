// Reader, printer and evaluator of the host's LISP.
#include "lisp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "call_stack.h"
#include "hostcore.h"

namespace cadhost::lisp {

namespace {

std::string lowercase(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

value make(cell c) { return std::make_shared<const cell>(std::move(c)); }

// Counts one level of nesting for as long as it lives; refuses a level
// beyond max_depth, or one for which the thread's stack has no more room
// (the host runs its session on a stack that holds max_depth levels; other
// callers may have less).
class nesting {
 public:
  // Throws before the count is raised. A constructor that throws runs no destructor, so the shared
  // depth stays balanced on both paths; once built, the destructor undoes the increment even when
  // a later throw unwinds the level.
  nesting(int& depth, const char* what) : depth_(depth) {
    if (depth_ >= max_depth)
      throw error(std::string("too deep: ") + what + " nested more than " +
                  std::to_string(max_depth) + " levels");
    if (stack_nearly_full())
      throw error(std::string("too deep: ") + what + " nested " + std::to_string(depth_) +
                  " levels, more than the stack holds");
    ++depth_;
  }
  ~nesting() { --depth_; }
  // Copying is refused because each copy would decrement the shared depth once more when
  // destroyed.
  nesting(const nesting&) = delete;
  nesting& operator=(const nesting&) = delete;

 private:
  int& depth_;
};

// Keeps a reference to the text, so the text must outlive the reader. `p_` only moves forward, and
// `depth_` counts the lists and quotes open at the current point.
class reader {
 public:
  explicit reader(const std::string& t) : t_(t) {}

  // Answers false at the end of the text.
  bool next(value& out) {
    skip();
    if (p_ >= t_.size()) return false;
    out = form();
    return true;
  }
  // Set only by eof(), so read_all can tell text that ends inside a form from any other syntax
  // error.
  bool incomplete = false;

 private:
  // A ';' comment runs up to the newline, and the newline is then skipped as white space on the
  // next pass.
  void skip() {
    while (p_ < t_.size()) {
      char c = t_[p_];
      if (c == ';') {
        while (p_ < t_.size() && t_[p_] != '\n') ++p_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++p_;
      } else {
        break;
      }
    }
  }
  [[noreturn]] void eof() {
    incomplete = true;
    throw error("incomplete expression");
  }
  value form() {
    skip();
    if (p_ >= t_.size()) eof();
    char c = t_[p_];
    if (c == '(') {
      // One level per open list. The guard's destructor lowers the depth again when a nested form
      // throws.
      nesting level(depth_, "lists");
      ++p_;
      std::vector<value> items;
      value tail;
      for (;;) {
        skip();
        if (p_ >= t_.size()) eof();
        if (t_[p_] == ')') {
          ++p_;
          break;
        }
        // A dot counts as the pair separator only when a blank or '(' follows it. "(a . b)" gives
        // items [a] with tail b, while "(1 .5)" reads .5 as the number 0.5.
        if (t_[p_] == '.' && p_ + 1 < t_.size() &&
            (std::isspace(static_cast<unsigned char>(t_[p_ + 1])) || t_[p_ + 1] == '(')) {
          ++p_;
          // "(. b)" has no car, so it is refused.
          if (items.empty()) throw error("bad dotted pair");
          tail = form();
          skip();
          if (p_ >= t_.size()) eof();
          if (t_[p_] != ')') throw error("bad dotted pair");
          ++p_;
          break;
        }
        items.push_back(form());
      }
      // "()" reads as nil, the same as the symbol nil.
      if (items.empty() && !tail) return nullptr;
      return make_list(std::move(items), tail);
    }
    if (c == ')') throw error("unexpected \")\"");
    if (c == '\'') {
      // 'x becomes (quote x). It is counted as a level because it builds a list around the form.
      nesting level(depth_, "lists");
      ++p_;
      return make_list({make_symbol("quote"), form()});
    }
    if (c == '"') {
      ++p_;
      std::string s;
      for (;;) {
        if (p_ >= t_.size()) eof();
        char d = t_[p_++];
        if (d == '"') break;
        if (d == '\\') {
          if (p_ >= t_.size()) eof();
          char e = t_[p_++];
          switch (e) {
            case 'n': s += '\n'; break;
            case 't': s += '\t'; break;
            case 'r': s += '\r'; break;
            case 'e': s += '\x1b'; break;
            default: s += e; break;
          }
        } else {
          s += d;
        }
      }
      return make_string(s);
    }
    // A bare token runs up to a blank or one of the delimiters ( ) " ; and '.
    size_t start = p_;
    while (p_ < t_.size() && !std::isspace(static_cast<unsigned char>(t_[p_])) &&
           t_[p_] != '(' && t_[p_] != ')' && t_[p_] != '"' && t_[p_] != ';' && t_[p_] != '\'')
      ++p_;
    std::string tok = t_.substr(start, p_ - start);
    return atom(tok);
  }
  // Only tokens with a digit are tried as numbers. strtol must consume the whole token and fit 32
  // bits, otherwise strtod must consume it and give a finite value. "12" gives an int, "1e3" and
  // "3000000000" give reals, and "1+" or "inf" stay symbols.
  static value atom(const std::string& tok) {
    const char* s = tok.c_str();
    char* end = nullptr;
    bool digits = false;
    for (char c : tok) digits = digits || std::isdigit(static_cast<unsigned char>(c));
    if (digits) {
      long i = std::strtol(s, &end, 10);
      if (*end == 0 && i >= INT32_MIN && i <= INT32_MAX) return make_int(static_cast<int32_t>(i));
      double d = std::strtod(s, &end);
      if (*end == 0 && std::isfinite(d)) return make_real(d);
    }
    std::string low = lowercase(tok);
    // nil and t are recognised in any case, after the symbol is lowercased.
    if (low == "nil") return nullptr;
    if (low == "t") return make_t();
    return make_symbol(low);
  }
  const std::string& t_;
  size_t p_ = 0;
  int depth_ = 0;
};

// Accepts an int or a real. nil and any other kind throw, naming the value and the calling
// function.
double num(const value& v, const char* fn) {
  if (v) {
    if (auto i = std::get_if<int32_t>(&v->v)) return *i;
    if (auto d = std::get_if<double>(&v->v)) return *d;
  }
  throw error(std::string("bad argument type: numberp: ") + print(v) + " in " + fn);
}
bool isint(const value& v) { return v && std::holds_alternative<int32_t>(v->v); }
// A whole-number argument: an integer, or a real taken toward zero when it
// lies in the 32-bit range.
int32_t whole(const value& v, const char* fn) {
  if (isint(v)) return std::get<int32_t>(v->v);
  double d = num(v, fn);
  // Both bounds are open and NaN fails the test. 3.9 gives 3, -3.9 gives -3, -2147483648.9 gives
  // INT32_MIN, and 2147483648.0 throws.
  if (!(d > -2147483649.0 && d < 2147483648.0))
    throw error(std::string("bad argument type: fixnump: ") + print(v) + " in " + fn);
  return static_cast<int32_t>(d);
}
// The returned reference points into the cell, so it stays valid only while the value is held.
const std::string& str(const value& v, const char* fn) {
  if (v)
    if (auto s = std::get_if<std::string>(&v->v)) return *s;
  throw error(std::string("bad argument type: stringp: ") + print(v) + " in " + fn);
}
// nil gives nullptr here, not an empty list, so callers treat nil and atoms alike.
const list* aslist(const value& v) { return v ? std::get_if<list>(&v->v) : nullptr; }
int depth_of(const value& v) {
  auto l = aslist(v);
  return l ? l->depth : 0;
}

// %.6g may print no point at all, so ".0" is added to keep a real distinct from an int when
// printed. 3.0 becomes "3" and then "3.0", while 1e20 stays "1e+20". The 'n' test leaves "nan" and
// "inf" as they are.
std::string realtext(double d) {
  char b[64];
  std::snprintf(b, sizeof b, "%.6g", d);
  std::string s = b;
  if (s.find_first_of(".en") == std::string::npos) s += ".0";
  return s;
}

}  // namespace

value make_int(int32_t i) { return make(cell{i}); }
value make_real(double d) { return make(cell{d}); }
value make_string(const std::string& s) { return make(cell{s}); }
value make_symbol(const std::string& s) { return make(cell{symbol{s}}); }
// An empty list with no tail is nil. Depth is one more than the deepest item or tail: (1 (2)) has
// depth 2. The limit is checked here, so lists built while evaluating, not only read ones, stay
// within what printing can recurse through.
value make_list(std::vector<value> items, value tail) {
  if (items.empty() && !tail) return nullptr;
  int depth = depth_of(tail);
  for (auto& x : items) depth = std::max(depth, depth_of(x));
  if (depth >= max_depth)
    throw error("too deep: lists nested more than " + std::to_string(max_depth) + " levels");
  return make(cell{list{std::move(items), std::move(tail), depth + 1}});
}
value make_t() { return make(cell{truth{}}); }
// Both halves of the name are kept. Printing shows only the first half, in hex.
value make_ename(const int64_t n[2], bool pickset) {
  return make(cell{ename{hostname{n[0], n[1]}, pickset}});
}
bool is_nil(const value& v) { return !v; }

// With `quoted` false, strings print bare, as princ shows them. Symbols are stored in lower case
// and printed in upper case.
std::string print(const value& v, bool quoted) {
  if (!v) return "nil";
  return std::visit(
      [&](auto&& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, truth>) return "T";
        else if constexpr (std::is_same_v<T, int32_t>) return std::to_string(x);
        else if constexpr (std::is_same_v<T, double>) return realtext(x);
        else if constexpr (std::is_same_v<T, std::string>) {
          if (!quoted) return x;
          std::string o = "\"";
          for (char c : x) {
            if (c == '"') o += "\\\"";
            else if (c == '\\') o += "\\\\";
            else if (c == '\n') o += "\\n";
            else if (c == '\t') o += "\\t";
            else o += c;
          }
          return o + "\"";
        } else if constexpr (std::is_same_v<T, symbol>) {
          std::string u = x.name;
          for (auto& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          return u;
        } else if constexpr (std::is_same_v<T, list>) {
          std::string o = "(";
          for (size_t i = 0; i < x.items.size(); ++i) {
            if (i) o += " ";
            o += print(x.items[i], quoted);
          }
          // A dotted tail prints after " . ", so (cons 1 2) shows as (1 . 2).
          if (x.tail) o += " . " + print(x.tail, quoted);
          return o + ")";
        } else {
          char b[64];
          std::snprintf(b, sizeof b, x.pickset ? "<Selection set: %llx>" : "<Entity name: %llx>",
                        static_cast<unsigned long long>(x.n[0]));
          return b;
        }
      },
      v->v);
}

// When `incomplete` is given, text that ends inside a form answers an empty vector and sets the
// flag. Every other error is rethrown, and without the pointer an unfinished form throws too.
std::vector<value> read_all(const std::string& text, bool* incomplete) {
  reader r(text);
  std::vector<value> out;
  try {
    value v;
    while (r.next(v)) out.push_back(v);
  } catch (const error&) {
    if (r.incomplete && incomplete) {
      *incomplete = true;
      return {};
    }
    throw;
  }
  if (incomplete) *incomplete = false;
  return out;
}

environment::environment() {
  // `op` is generic, so one lambda serves both the 64-bit integer path and the real path.
  auto arith = [](const char* name, auto op) {
    return [name, op](const std::vector<value>& a) -> value {
      // Any of the four operators with no argument answers 0, so (*) is 0.
      if (a.empty()) return make_int(0);
      bool allint = true;
      for (auto& x : a) allint = allint && isint(x);
      // Integers are 32-bit and wrap around in two's complement at every
      // step, as AutoLISP's do: (* 65536 65536) is 0, (+ 2147483647 1) is
      // -2147483648. Each step is exact in 64 bits and then wrapped.
      if (allint) {
        // With one argument only '-' negates, going through 64 bits so that -INT32_MIN wraps back
        // to INT32_MIN. (/ 4) answers 4.
        int32_t r = std::get<int32_t>(a[0]->v);
        if (a.size() == 1 && std::string(name) == "-")
          return make_int(static_cast<int32_t>(-static_cast<int64_t>(r)));
        for (size_t i = 1; i < a.size(); ++i) {
          int64_t b = std::get<int32_t>(a[i]->v);
          // Integer division truncates, so (/ 7 2) is 3. INT32_MIN / -1 is exact in 64 bits and
          // then wraps back to INT32_MIN.
          if (std::string(name) == "/" && b == 0) throw error("divide by zero");
          r = static_cast<int32_t>(op(static_cast<int64_t>(r), b));
        }
        return make_int(r);
      }
      // A single non-integer argument sends the whole call down the real path: (+ 1 2.5) gives
      // 3.5. nil or a string throws from num.
      double r = num(a[0], name);
      if (a.size() == 1 && std::string(name) == "-") return make_real(-r);
      for (size_t i = 1; i < a.size(); ++i) {
        double b = num(a[i], name);
        if (std::string(name) == "/" && b == 0) throw error("divide by zero");
        r = op(r, b);
      }
      return make_real(r);
    };
  };
  builtins_["+"] = arith("+", [](auto x, auto y) { return x + y; });
  builtins_["-"] = arith("-", [](auto x, auto y) { return x - y; });
  builtins_["*"] = arith("*", [](auto x, auto y) { return x * y; });
  builtins_["/"] = arith("/", [](auto x, auto y) { return x / y; });
  auto compare = [](auto op) {
    return [op](const std::vector<value>& a) -> value {
      // Only neighbours are compared, so (< 1 2 3) is T and (/= 1 2 1) is T as well. With zero or
      // one argument the answer is T.
      for (size_t i = 1; i < a.size(); ++i) {
        bool ok;
        // Strings are compared only when the left operand is a string, and str then throws if the
        // right one is not.
        if (a[i - 1] && a[i] && std::holds_alternative<std::string>(a[i - 1]->v))
          ok = op(str(a[i - 1], "compare").compare(str(a[i], "compare")), 0);
        else
          ok = op(num(a[i - 1], "compare"), num(a[i], "compare"));
        if (!ok) return nullptr;
      }
      return make_t();
    };
  };
  builtins_["="] = compare([](auto x, auto y) { return x == y; });
  builtins_["/="] = compare([](auto x, auto y) { return x != y; });
  builtins_["<"] = compare([](auto x, auto y) { return x < y; });
  builtins_[">"] = compare([](auto x, auto y) { return x > y; });
  builtins_["<="] = compare([](auto x, auto y) { return x <= y; });
  builtins_[">="] = compare([](auto x, auto y) { return x >= y; });
  // Every argument must be a string, and with no arguments the answer is "".
  builtins_["strcat"] = [](const std::vector<value>& a) -> value {
    std::string s;
    for (auto& x : a) s += str(x, "strcat");
    return make_string(s);
  };
  // Sums the byte lengths of all the arguments, not only the first.
  builtins_["strlen"] = [](const std::vector<value>& a) -> value {
    size_t n = 0;
    for (auto& x : a) n += str(x, "strlen").size();
    return make_int(static_cast<int32_t>(n));
  };
  builtins_["list"] = [](const std::vector<value>& a) -> value { return make_list(a); };
  builtins_["car"] = [](const std::vector<value>& a) -> value {
    auto l = a.empty() ? nullptr : aslist(a[0]);
    return l && !l->items.empty() ? l->items[0] : nullptr;
  };
  // The remaining items are copied into a new list. A single item yields its tail, so (cdr '(a .
  // b)) is b and (cdr '(a)) is nil.
  builtins_["cdr"] = [](const std::vector<value>& a) -> value {
    auto l = a.empty() ? nullptr : aslist(a[0]);
    if (!l || l->items.empty()) return nullptr;
    if (l->items.size() == 1) return l->tail;
    return make_list(std::vector<value>(l->items.begin() + 1, l->items.end()), l->tail);
  };
  // Consing onto nil makes a one-item list and onto a list prepends by copying its items. Onto any
  // other atom it makes a dotted pair.
  builtins_["cons"] = [](const std::vector<value>& a) -> value {
    if (a.size() != 2) throw error("too few arguments: cons");
    if (!a[1]) return make_list({a[0]});
    if (auto l = aslist(a[1])) {
      std::vector<value> items{a[0]};
      items.insert(items.end(), l->items.begin(), l->items.end());
      return make_list(items, l->tail);
    }
    return make_list({a[0]}, a[1]);
  };
  builtins_["nth"] = [](const std::vector<value>& a) -> value {
    if (a.size() != 2) throw error("too few arguments: nth");
    auto l = aslist(a[1]);
    // The index goes through whole, so a real is truncated toward zero. A negative or past-the-end
    // index, or a non-list, gives nil.
    int32_t i = whole(a[0], "nth");
    return l && i >= 0 && static_cast<size_t>(i) < l->items.size() ? l->items[i] : nullptr;
  };
  builtins_["length"] = [](const std::vector<value>& a) -> value {
    auto l = a.empty() ? nullptr : aslist(a[0]);
    // Counts the items only; a dotted tail is not counted, and a non-list gives 0.
    return make_int(l ? static_cast<int32_t>(l->items.size()) : 0);
  };
  builtins_["null"] = [](const std::vector<value>& a) -> value {
    return a.empty() || !a[0] ? make_t() : nullptr;
  };
  // not is the same function object as null, so both treat nil and a missing argument as true.
  builtins_["not"] = builtins_["null"];
  builtins_["atof"] = [](const std::vector<value>& a) -> value {
    return make_real(std::atof(str(a.empty() ? nullptr : a[0], "atof").c_str()));
  };
  // strtoll wraps past 32 bits: "4294967297" gives 1. Text without leading digits gives 0.
  builtins_["atoi"] = [](const std::vector<value>& a) -> value {
    // Beyond the 32-bit range the text's value wraps around like arithmetic.
    const std::string& text = str(a.empty() ? nullptr : a[0], "atoi");
    return make_int(static_cast<int32_t>(std::strtoll(text.c_str(), nullptr, 10)));
  };
  builtins_["itoa"] = [](const std::vector<value>& a) -> value {
    return make_string(std::to_string(whole(a.empty() ? nullptr : a[0], "itoa")));
  };
  auto out = [](bool quoted, bool newline) {
    return [quoted, newline](const std::vector<value>& a) -> value {
      value v = a.empty() ? nullptr : a[0];
      // print puts a newline before the value and a blank after it. With no argument nothing is
      // written and nil is answered.
      std::string text = (newline ? "\n" : "") + print(v, quoted) + (newline ? " " : "");
      if (!a.empty()) transcript(mark::plain, text);
      return v;
    };
  };
  builtins_["princ"] = out(false, false);
  builtins_["prin1"] = out(true, false);
  builtins_["print"] = out(true, true);
  builtins_["terpri"] = [](const std::vector<value>&) -> value {
    transcript(mark::plain, "\n");
    return nullptr;
  };
}

// Names are lowercased, and an unbound name reads as nil.
value environment::get(const std::string& name) const {
  auto it = vars_.find(lowercase(name));
  return it == vars_.end() ? nullptr : it->second;
}

void environment::set(const std::string& name, value v) { vars_[lowercase(name)] = std::move(v); }

void environment::define_builtin(const std::string& name, builtin fn) {
  builtins_[lowercase(name)] = std::move(fn);
}

// nil evaluates to nil, a symbol to its variable, and any other atom to itself. A list's head is
// checked against the special forms before any lookup, so defun and builtins cannot replace quote,
// setq, progn, if, while, and, or or defun itself. A list's items are never empty, because
// make_list turns an empty list into nil.
value environment::eval(const value& form) {
  if (!form) return nullptr;
  if (auto s = std::get_if<symbol>(&form->v)) return get(s->name);
  auto l = std::get_if<list>(&form->v);
  if (!l) return form;
  // Each evaluated list adds a level. Calls of user functions nest through apply and eval, so deep
  // recursion ends in a "too deep" error.
  nesting level(depth_, "calls");
  if (l->tail) throw error("cannot evaluate a dotted pair");
  const auto& it = l->items;
  auto head = it[0] ? std::get_if<symbol>(&it[0]->v) : nullptr;
  if (!head) throw error("bad function: " + print(it[0]));
  const std::string& name = head->name;
  if (name == "quote") return it.size() > 1 ? it[1] : nullptr;
  // Pairs are evaluated and set in order, so later values see earlier ones. With a missing last
  // value, (setq a 1 b) still sets a before throwing.
  if (name == "setq") {
    value v;
    for (size_t i = 1; i + 1 < it.size(); i += 2) {
      auto s = it[i] ? std::get_if<symbol>(&it[i]->v) : nullptr;
      if (!s) throw error("bad argument type: symbolp: " + print(it[i]));
      v = eval(it[i + 1]);
      set(s->name, v);
    }
    if (it.size() % 2 == 0) throw error("too few arguments: setq");
    return v;
  }
  if (name == "progn") {
    value v;
    for (size_t i = 1; i < it.size(); ++i) v = eval(it[i]);
    return v;
  }
  if (name == "if") {
    if (it.size() < 3) throw error("too few arguments: if");
    if (!is_nil(eval(it[1]))) return eval(it[2]);
    return it.size() > 3 ? eval(it[3]) : nullptr;
  }
  if (name == "while") {
    // A loop that never ends, (while t) say, ends only on a break.
    value v;
    // user_break is polled after each full pass of the body, never in the middle of one.
    while (it.size() > 1 && !is_nil(eval(it[1]))) {
      for (size_t i = 2; i < it.size(); ++i) v = eval(it[i]);
      if (user_break && user_break()) throw cancelled{};
    }
    return v;
  }
  // and and or stop at the first deciding argument and answer T or nil, not that argument's value.
  if (name == "and") {
    for (size_t i = 1; i < it.size(); ++i)
      if (is_nil(eval(it[i]))) return nullptr;
    return make_t();
  }
  if (name == "or") {
    for (size_t i = 1; i < it.size(); ++i)
      if (!is_nil(eval(it[i]))) return make_t();
    return nullptr;
  }
  if (name == "defun") {
    if (it.size() < 3) throw error("too few arguments: defun");
    auto fname = it[1] ? std::get_if<symbol>(&it[1]->v) : nullptr;
    if (!fname) throw error("bad function name: " + print(it[1]));
    userfunc f;
    // Names after "/" become locals. A nil parameter list leaves the function with no parameters,
    // and another definition under the same name replaces this one.
    if (auto params = aslist(it[2])) {
      bool locals = false;
      for (auto& p : params->items) {
        auto ps = p ? std::get_if<symbol>(&p->v) : nullptr;
        if (!ps) throw error("bad parameter: " + print(p));
        if (ps->name == "/") locals = true;
        else (locals ? f.locals : f.params).push_back(ps->name);
      }
    }
    f.body.assign(it.begin() + 3, it.end());
    userfuncs_[fname->name] = f;
    return it[1];
  }
  // Arguments are evaluated left to right before the function is looked up, so their side effects
  // happen even when the name is undefined.
  std::vector<value> args;
  for (size_t i = 1; i < it.size(); ++i) args.push_back(eval(it[i]));
  return apply(name, args);
}

// User functions are found first, then `external`, then builtins, so a defun shadows both.
// Parameters and locals are bound dynamically in the global variables and restored on return or
// throw. Missing arguments are nil and extra ones are ignored: with (defun f (x y)), (f 1) binds y
// to nil.
value environment::apply(const std::string& name, const std::vector<value>& args) {
  auto u = userfuncs_.find(name);
  if (u != userfuncs_.end()) {
    const userfunc f = u->second;  // a copy: the body may redefine itself
    std::map<std::string, value> saved;
    for (auto& p : f.params) saved[p] = get(p);
    for (auto& p : f.locals) saved[p] = get(p);
    for (size_t i = 0; i < f.params.size(); ++i) set(f.params[i], i < args.size() ? args[i] : nullptr);
    for (auto& p : f.locals) set(p, nullptr);
    value v;
    try {
      for (auto& b : f.body) v = eval(b);
    } catch (...) {
      for (auto& [k, old] : saved) set(k, old);
      throw;
    }
    for (auto& [k, old] : saved) set(k, old);
    return v;
  }
  value result;
  if (external && external(name, args, result)) return result;
  auto b = builtins_.find(name);
  if (b != builtins_.end()) return b->second(args);
  // The name goes through print, so it appears in upper case.
  throw error("no function definition: " + print(make_symbol(name)));
}

}  // namespace cadhost::lisp
