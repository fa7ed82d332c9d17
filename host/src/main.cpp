// cadhost: the stand-in CAD host. Reads commands from scripts (or standard
// input), loads the suite's plug-ins and writes a transcript of the command
// line to standard output.
//
//   cadhost [--drawing IN.dxf] [--save OUT.dxf] [/b STARTUP.scr] [SCRIPT ...]
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "api_internal.h"
#include "call_stack.h"
#include "sds.h"
#include "session.h"

namespace fs = std::filesystem;
using namespace cadhost;

namespace cadhost {
void set_stdin_input(bool on);
}

namespace {

const char* const usage_text =
    "usage: cadhost [--drawing IN.dxf] [--save OUT.dxf] [--keep-going] [/b STARTUP.scr]\n"
    "               [SCRIPT ...]\n"
    "Runs the scripts (or standard input) as a CAD command line and writes its\n"
    "transcript to standard output.\n"
    "\n"
    "  --drawing IN.dxf  open this ASCII DXF drawing first; when it cannot be read,\n"
    "                    nothing runs and nothing is saved\n"
    "  --save OUT.dxf    save the drawing there when the input ends (or at `end`)\n"
    "  --keep-going      report a line that cannot be taken, naming FILE:LINE, and go\n"
    "                    on with the next, and go on after a command that failed\n"
    "                    (without it a script stops there, naming FILE:LINE)\n"
    "  /b STARTUP.scr    run this script first, then read standard input\n"
    "  -h, --help        show this text\n"
    "\n"
    "Each line is one of:\n"
    "  (LISP expression)   (xload \"srf\"), (arxload \"ZTQXptx\"), (srfset \"key\" \"value\")\n"
    "  command [answers]   a plug-in's command or one of the host's (type help)\n"
    "  answer to a prompt  x,y or x,y,z; #HANDLE, last or all; a file name; a\n"
    "                      keyword; yes/no; an empty line for Enter; *cancel*\n"
    "  dialog action       key=value, a bare key (accept, cancel, ...), ? lists the\n"
    "                      tiles, an empty line presses OK, *cancel* Cancel\n"
    "  ; comment\n"
    "\n"
    "Exit status: 0 when every line ran; 1 when a line could not be taken, a command\n"
    "or LISP call of a plug-in failed (a script stops there), a file could not be\n"
    "opened or the drawing could not be read or saved; 2 for a wrong command line.\n";

const char* const try_help = "Run cadhost --help for the options and the line kinds.\n";

std::string textarg(const std::vector<lisp::value>& a, size_t i, const char* fn) {
  if (i < a.size() && a[i])
    if (auto s = std::get_if<std::string>(&a[i]->v)) return *s;
  throw lisp::error(std::string("bad argument type: stringp: ") +
                    (i < a.size() ? lisp::print(a[i]) : "nil") + " in " + fn);
}

lisp::value loadapp(const std::vector<lisp::value>& a, const char* fn) {
  std::string name = textarg(a, 0, fn);
  std::string err;
  app* ap = S().load(name, err);
  if (!ap) {
    // A plug-in that is not there or does not load stops a script; one
    // loaded already is only reported.
    if (S().findapp(name) != nullptr)
      transcript(mark::host, err);
    else
      report_line(err, input_location());
    return nullptr;
  }
  return lisp::make_string(name);
}

lisp::value unloadapp(const std::vector<lisp::value>& a, const char* fn) {
  std::string name = textarg(a, 0, fn);
  app* ap = S().findapp(name);
  if (!ap) {
    transcript(mark::host, "\"" + name + "\" is not loaded.");
    return nullptr;
  }
  std::string err;
  if (!S().unload(ap, err)) {
    transcript(mark::host, err);
    return nullptr;
  }
  return lisp::make_string(name);
}

void evaluate_text(const std::string& text, bool print_results, const std::string& where);

// Unwinds an expression after a plug-in call in it failed.
struct failed_call_error : std::exception {
  const char* what() const noexcept override { return "a plug-in call failed"; }
};

// A call inside an expression (a loop, a defun, (command ...)) that failed
// ends the whole expression in a script run; the line is named where it
// started.
void end_expression_after_failed_call() {
  if (!S().failed_call.empty() && failures_stop_input()) throw failed_call_error();
}

void define_host_lisp() {
  auto& env = S().lispenv;
  env.define_builtin("xload", [](auto& a) { return loadapp(a, "xload"); });
  env.define_builtin("arxload", [](auto& a) { return loadapp(a, "arxload"); });
  env.define_builtin("xunload", [](auto& a) { return unloadapp(a, "xunload"); });
  env.define_builtin("arxunload", [](auto& a) { return unloadapp(a, "arxunload"); });
  env.define_builtin("getvar", [](auto& a) -> lisp::value {
    resbuf rb;
    if (sds_getvar(textarg(a, 0, "getvar").c_str(), &rb) != RTNORM) return nullptr;
    return from_resbuf_single(&rb);
  });
  env.define_builtin("setvar", [](auto& a) -> lisp::value {
    std::string name = textarg(a, 0, "setvar");
    if (a.size() < 2) throw lisp::error("too few arguments: setvar");
    resbuf* rb = to_resbuf({a[1]});
    int rc = setvar(name, rb);
    sds_relrb(rb);
    if (rc != RTNORM) throw lisp::error("setvar rejected: " + name + " " + lisp::print(a[1]));
    return a[1];
  });
  env.define_builtin("load", [](auto& a) -> lisp::value {
    std::string path = textarg(a, 0, "load");
    std::ifstream f(path, std::ios::binary);
    if (!f && fs::path(path).extension().empty()) f.open(path + ".lsp", std::ios::binary);
    if (!f) throw lisp::error("LOAD failed: \"" + path + "\"");
    std::stringstream ss;
    ss << f.rdbuf();
    lisp::value last;
    for (auto& form : lisp::read_all(ss.str())) last = S().lispenv.eval(form);
    return last;
  });
  // (findfile "name"): the name when such a file exists, else nil.
  env.define_builtin("findfile", [](auto& a) -> lisp::value {
    std::string name = textarg(a, 0, "findfile");
    std::error_code ec;
    return fs::is_regular_file(name, ec) ? lisp::make_string(name) : nullptr;
  });
  env.define_builtin("command", [](auto& a) -> lisp::value {
    std::vector<buildarg> args;
    for (auto& v : a) {
      if (!v) continue;
      if (auto s = std::get_if<std::string>(&v->v)) {
        args.push_back(buildarg(RTSTR));
        args.push_back(buildarg(*s));
      } else if (auto d = std::get_if<double>(&v->v)) {
        args.push_back(buildarg(RTREAL));
        args.push_back(buildarg(*d));
      } else if (auto i = std::get_if<int32_t>(&v->v)) {
        args.push_back(buildarg(RTSHORT));
        args.push_back(buildarg(int(*i)));
      } else if (std::holds_alternative<lisp::list>(v->v)) {
        resbuf* rb = to_resbuf({v});
        if (rb && (rb->restype == RTPOINT || rb->restype == RT3DPOINT)) {
          args.push_back(buildarg(RT3DPOINT));
          args.push_back(buildarg(rb->rpoint()));
        }
        sds_relrb(rb);
      }
    }
    args.push_back(buildarg(RTNONE));
    host_command(args.data(), args.size());
    end_expression_after_failed_call();
    return nullptr;
  });
  // Ctrl-C or a waiting *cancel* line ends a LISP loop, as does a break that
  // a plug-in function called in the loop took; the session goes on.
  env.user_break = [] { return S().break_taken || sds_usrbrk() != 0; };
  env.external = [](const std::string& name, const std::vector<lisp::value>& args,
                    lisp::value& result) {
    funcdef* f = S().findfunction(name);
    if (!f) return false;
    auto r = S().invoke(*f, args);
    end_expression_after_failed_call();
    result = r ? *r : nullptr;
    return true;
  };
}

bool balanced(const std::string& text, bool& bad) {
  bool incomplete = false;
  bad = false;
  try {
    lisp::read_all(text, &incomplete);
  } catch (const lisp::error&) {
    bad = true;
    return true;
  }
  return !incomplete;
}

// `where` names the line the expression starts on, for a script that stops.
void evaluate_text(const std::string& text, bool print_results, const std::string& where) {
  session& s = S();
  std::vector<lisp::value> forms;
  try {
    forms = lisp::read_all(text);
  } catch (const lisp::error& e) {
    std::string why = std::string("Cannot read the expression: ") + e.what() + ".";
    if (report_line(why, where)) return;
    ++s.errors;
    return;
  }
  for (auto& form : forms) {
    // A call of a plug-in function prints nothing when it set a void result.
    bool voided = false;
    s.failed_call.clear();
    s.break_taken = false;
    try {
      lisp::value v;
      auto l = form ? std::get_if<lisp::list>(&form->v) : nullptr;
      auto head = l && !l->items.empty() && l->items[0]
                      ? std::get_if<lisp::symbol>(&l->items[0]->v)
                      : nullptr;
      funcdef* f = head ? s.findfunction(head->name) : nullptr;
      if (f && !l->tail) {
        std::vector<lisp::value> args;
        for (size_t i = 1; i < l->items.size(); ++i) args.push_back(s.lispenv.eval(l->items[i]));
        auto r = s.invoke(*f, args);
        if (!r) voided = true;
        else v = *r;
      } else {
        v = s.lispenv.eval(form);
      }
      if (print_results && !voided) transcript(mark::plain, "\n" + lisp::print(v) + "\n");
    } catch (const failed_call_error&) {
      // reported below, naming the failed function
    } catch (const lisp::error& e) {
      std::string why = std::string("error: ") + e.what();
      if (report_line(why, where)) return;
    } catch (const lisp::cancelled&) {
      // A break ended a loop; "*Cancel*" is on the command line. The rest
      // of the text is not run and the input goes on with the next line,
      // unless a plug-in function called in the loop failed.
      stop_at_failed_call(where);
      return;
    }
    if (stop_at_failed_call(where) || input_has_stopped()) return;
  }
}

void run() {
  session& s = S();
  bool first = true;
  while (!s.ended && !input_has_stopped()) {
    transcript(mark::plain, first ? "Command: " : "\nCommand: ");
    first = false;
    auto line = read_line();
    if (!line) break;
    std::string l = *line;
    size_t a = l.find_first_not_of(" \t");
    if (a == std::string::npos) continue;
    l = l.substr(a);
    while (!l.empty() && (l.back() == ' ' || l.back() == '\t')) l.pop_back();
    if (l[0] == '(' || l[0] == '\'' || l[0] == '!' || l[0] == ';') {
      if (l[0] == ';') continue;  // a comment line
      if (l[0] == '!') l = l.substr(1);
      // An expression may go on over the next lines; one still open at the
      // end of the input is reported at the line it starts on.
      std::string where = input_location();
      bool bad = false;
      while (!balanced(l, bad)) {
        auto more = read_line();
        if (!more) break;
        l += "\n" + *more;
      }
      evaluate_text(l, true, where);
      continue;
    }
    std::string where = input_location();
    std::vector<std::string> words;
    std::stringstream ss(l);
    std::string w;
    while (ss >> w) words.push_back(w);
    if (l[0] == ')' || !s.hascommand(words[0])) {
      std::string why = l[0] == ')' ? "Cannot read the expression: unexpected \")\"."
                                    : "Unknown command \"" + words[0] + "\".";
      if (report_line(why, where)) break;
      if (l[0] == ')') ++s.errors;
      continue;
    }
    // Words after the command on its line answer its first prompts.
    push_input_front(std::vector<std::string>(words.begin() + 1, words.end()));
    s.failed_call.clear();
    if (!s.runcommand(words[0])) run_host_command(words[0], {}, false);
    if (stop_at_failed_call(where)) break;
  }
  if (!s.ended) {
    // End of input: the drawing is saved where --save asked, then every
    // plug-in is unloaded as the host ends.
    if (!s.savepath.empty() && input_has_stopped()) {
      transcript(mark::host, "The script stopped: the drawing is not saved to \"" + s.savepath +
                                 "\".");
    } else if (!s.savepath.empty()) {
      std::string err;
      if (!s.savedrawing(s.savepath, err)) {
        transcript(mark::host, err);
        ++s.errors;
      }
    }
    while (!s.apps.empty()) {
      app* ap = s.apps.back().get();
      for (auto& d : s.docs) {
        s.current = s.defining = d.get();
        ap->send(kUnloadDwgMsg);
      }
      s.defining = nullptr;
      ap->send(kUnloadAppMsg);
      s.apps.pop_back();
    }
  }
  transcript(mark::plain, "\n");
}

// The session: opens the drawing, runs the scripts (or standard input) and
// answers the exit status.
int run_session(const std::string& drawingpath, const std::vector<std::string>& scripts,
                const std::string& startup, bool keepgoing);

}  // namespace

int main(int argc, char** argv) {
  session& s = S();
  std::string drawingpath;
  std::vector<std::string> scripts;
  std::string startup;
  bool keepgoing = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--drawing" || a == "--save" || a == "/b" || a == "/B") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "cadhost: %s needs a file name\n%s", a.c_str(), try_help);
        return 2;
      }
      std::string v = argv[++i];
      if (a == "--drawing") drawingpath = v;
      else if (a == "--save") s.savepath = v;
      else startup = v;
    } else if (a == "--keep-going") {
      keepgoing = true;
    } else if (a == "-h" || a == "--help") {
      std::fputs(usage_text, stdout);
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "cadhost: unknown option %s\n%s", a.c_str(), try_help);
      return 2;
    } else {
      scripts.push_back(a);
    }
  }
  // User LISP recurses as deep as its nesting limit allows, in every build:
  // the session runs on a stack of a known size, not the main thread's.
  int status = 1;
  run_on_stack(session_stack_bytes,
               [&] { status = run_session(drawingpath, scripts, startup, keepgoing); });
  return status;
}

namespace {

int run_session(const std::string& drawingpath, const std::vector<std::string>& scripts,
                const std::string& startup, bool keepgoing) {
  session& s = S();
  install_break_handler();
  set_session_active(true);
  set_keep_going(keepgoing);
  s.newdocument();
  define_host_lisp();
  // A drawing that cannot be read, or a script that cannot be opened, runs
  // nothing: saving would replace the drawing with an empty one.
  bool cannotstart = false;
  if (!drawingpath.empty()) {
    std::string err;
    drawing d;
    std::vector<std::string> notes;
    if (!dxf_read(drawingpath, d, err, &notes)) {
      transcript(mark::host, err);
      ++s.errors;
      cannotstart = !keepgoing;
      s.unreadable_drawing = drawingpath;
    } else {
      for (const std::string& n : notes) transcript(mark::host, n);
      d.path = fs::absolute(drawingpath).string();
      current_drawing() = std::move(d);
    }
  }
  auto addfile = [&](const std::string& p) {
    std::ifstream f(p);
    if (!f) {
      transcript(mark::host, "Cannot open script \"" + p + "\".");
      ++s.errors;
      cannotstart = cannotstart || !keepgoing;
      return;
    }
    add_script(p);
  };
  if (!startup.empty()) addfile(startup);
  for (auto& sc : scripts) addfile(sc);
  if (cannotstart) {
    transcript(mark::host, "Nothing is run and nothing is saved.");
    set_session_active(false);
    return 1;
  }
  // Scripts alone make the session; a start-up script (/b) is followed by
  // the user's own input, as when a CAD program starts with one.
  bool usestdin = scripts.empty();
  set_stdin_input(usestdin);
  set_interactive(usestdin && isatty(STDIN_FILENO));
  run();
  set_session_active(false);
  return s.errors ? 1 : 0;
}

}  // namespace
