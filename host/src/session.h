// The state of one cadhost session: open drawings, loaded plug-ins, defined
// LISP functions, registered commands, system variables and the LISP side.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostcore.h"
#include "lisp.h"

namespace cadhost {

struct app;

// One open drawing (document).
struct document {
  int64_t id = 0;
  drawing dwg;
  // LISP functions defined while a message was sent for this drawing.
  std::map<std::string, struct funcdef> functions;  // key: lower-case name
};

// A LISP function defined by a plug-in (sds_defun / acedDefun).
struct funcdef {
  std::string name;  // as defined, e.g. "c:contours"
  int code = 0;
  app* owner = nullptr;
  int (*direct)() = nullptr;  // acedRegFunc handler, called instead of kInvkSubrMsg
};

// A typed command on the command stack (release-18 plug-ins).
struct stackcommand {
  std::string group, global, local;
  int32_t flags = 0;
  void (*fn)() = nullptr;
  app* owner = nullptr;
};

enum class family { irx, arx };

struct app {
  std::string name;  // file name without folder and extension
  std::string path;
  void* handle = nullptr;  // dlopen
  family fam = family::irx;
  int (*irxentry)(int) = nullptr;
  int (*arxentry)(int, void*) = nullptr;
  bool unlocked = false;   // ARX: may be unloaded
  bool mdiaware = false;
  int send(int msg);       // sends one message, the answer comes back; never throws
};

// What a running plug-in function has set as its LISP result.
struct callframe {
  std::string name;  // the function's name as defined, e.g. "c:contours"
  int funcode = 0;
  resbuf* args = nullptr;  // owned by the frame
  std::optional<lisp::value> result;  // none: the host's default (nil)
  bool voided = false;     // acedRetVoid: no value printed
};

struct session {
  std::vector<std::unique_ptr<document>> docs;
  document* current = nullptr;
  document* defining = nullptr;  // drawing that a message is being sent for
  std::vector<std::unique_ptr<app>> apps;
  std::map<std::string, funcdef> globalfunctions;  // defined outside a drawing message
  std::vector<stackcommand> commands;
  std::map<std::string, resval_t> sysvars;         // upper-case names
  lisp::environment lispenv;
  std::vector<callframe> frames;
  std::string savepath;      // --save: where `end` and `save` write
  std::string unreadable_drawing;  // a --drawing that could not be read: never saved over
  int errors = 0;            // lines that stopped or failed to parse, files not opened
  bool ended = false;        // `end` or `quit` ran
  // The plug-in function that reported a failure (host_call_failed) while
  // the current command or expression ran; "" when none did.
  std::string failed_call;
  std::string running_command;  // the typed command running, which has no call frame
  // A break was taken (sds_usrbrk answered 1) since the current expression
  // began: it ends a LISP loop of that expression, also when a plug-in
  // function called in the loop took it.
  bool break_taken = false;

  document& newdocument();
  funcdef* findfunction(const std::string& name);
  app* findapp(const std::string& name);
  // Loads a plug-in by name or path and sends its load messages.
  app* load(const std::string& nameorpath, std::string& error);
  bool unload(app* a, std::string& error);
  // Sends a message to every loaded plug-in, in load order.
  void broadcast(int msg);
  // Calls a defined function with LISP arguments; answers its LISP result.
  std::optional<lisp::value> invoke(funcdef& f, const std::vector<lisp::value>& args);
  // Runs a bare word typed at the command prompt; false when unknown.
  bool runcommand(const std::string& word);
  bool hascommand(const std::string& word);
  // Opens a drawing file as a new current document.
  bool opendrawing(const std::string& path, std::string& error);
  bool savedrawing(const std::string& path, std::string& error);
  void closedrawing();
  void endsession(bool save);
};

session& S();

// Input queue: lines pushed in front (answers typed on a command's line) come
// before the next script or terminal line.
void push_input_front(const std::vector<std::string>& lines);
// A "*cancel*" line waiting as the next input while a command runs (not at a
// prompt) is the script's user break, as Ctrl-C is at the keyboard: it is
// taken from the input and true is answered.
bool take_script_break();
// Says on the command line that the running command was broken off.
void report_break();
void add_script(const std::string& path);
// --keep-going: lines that cannot be taken are reported and the input goes on.
void set_keep_going(bool on);
// True once a line that cannot be taken has ended the input.
bool input_has_stopped();
// "FILE:LINE" of the input line read last ("" before any).
std::string input_location();
// stop_input naming a line read earlier (an expression read over several lines).
bool stop_input(const std::string& message, const std::string& where);
// A line that cannot be taken, named by `where`: stop_input, or else the
// message on its own "[host]" line, which in a script run with --keep-going
// starts with "FILE:LINE: " as a stopped script's does. True when the input
// stopped.
bool report_line(const std::string& message, const std::string& where);
// After a command or expression: when a plug-in function it ran failed, a
// script stops, naming `where` (the line the command or expression began
// on) and the function. Answers true when the input stopped. The report is
// taken either way.
bool stop_at_failed_call(const std::string& where);
// True when the input would stop at a line that cannot be taken (a script
// run without --keep-going), so a failed call ends what is running at once.
bool failures_stop_input();
void set_interactive(bool on);
void set_session_active(bool on);

// Answers read at prompts, as the command line parses them.
enum class answer { value, none, cancel, eof };
answer prompt_line(const std::string& prompt, std::string& line);

// Host commands (zoom, leader, save, ...). Answers false when `word` is not one.
bool is_host_command(const std::string& word);
bool run_host_command(const std::string& word, const std::vector<std::string>& values,
                      bool fromvalues);

// Conversion between LISP values and resbuf lists.
resbuf* to_resbuf(const std::vector<lisp::value>& items);
lisp::value from_resbuf_list(const resbuf* rb);
lisp::value from_resbuf_single(const resbuf* rb);

std::string lower(std::string s);
std::string upper(std::string s);

}  // namespace cadhost
