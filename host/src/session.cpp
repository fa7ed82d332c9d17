// The cadhost session: transcript, input queue, drawings, plug-ins, LISP
// functions they define, and the command loop.
#include "session.h"
#include "api_internal.h"
#include "sds.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace cadhost {

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// ---- transcript ---------------------------------------------------------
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

// ---- input --------------------------------------------------------------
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

bool next_raw(std::string& line) {
  if (input_stopped) return false;
  if (!front_lines.empty()) {
    line = front_lines.front();
    front_lines.pop_front();
    return true;
  }
  if (!script_lines.empty()) {
    const scriptline& l = script_lines.front();
    line = l.text;
    where_read = script_names[l.file] + ":" + std::to_string(l.number);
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
  std::string line = front ? front_lines.front() : script_lines.front().text;
  const size_t a = line.find_first_not_of(" \t\r");
  const size_t b = line.find_last_not_of(" \t\r");
  line = a == std::string::npos ? std::string() : line.substr(a, b - a + 1);
  if (lower(line) != "*cancel*") return false;
  if (front) {
    front_lines.pop_front();
  } else {
    const scriptline& l = script_lines.front();
    where_read = script_names[l.file] + ":" + std::to_string(l.number);
    script_lines.pop_front();
  }
  return true;
}

void report_break() { transcript(mark::plain, at_line_start ? "*Cancel*\n" : "\n*Cancel*\n"); }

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

bool stop_input(const std::string& message, const std::string& where) {
  if (keep_going || interactive_input || !session_active()) return false;
  transcript(mark::host, (where.empty() ? std::string() : where + ": ") + message);
  input_stopped = true;
  front_lines.clear();
  ++S().errors;
  return true;
}

bool stop_input(const std::string& message) { return stop_input(message, where_read); }

bool reject_line(const std::string& message) {
  if (stop_input(message)) return true;
  transcript(mark::host, message);
  return false;
}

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

// ---- support files --------------------------------------------------------
std::string find_support_file(const std::string& name) {
  std::error_code ec;
  if (fs::exists(name, ec)) return name;
  std::vector<std::string> dirs;
  if (const char* p = std::getenv("CADHOST_SUPPORT")) {
    std::stringstream ss(p);
    std::string d;
    while (std::getline(ss, d, ':'))
      if (!d.empty()) dirs.push_back(d);
  }
#ifdef CADHOST_DCL_DIR
  dirs.push_back(CADHOST_DCL_DIR);
#endif
  for (auto& d : dirs) {
    fs::path p = fs::path(d) / name;
    if (fs::exists(p, ec)) return p.string();
  }
  return "";
}

// ---- session ----------------------------------------------------------------
session& S() {
  static session s;
  return s;
}

drawing& current_drawing() {
  session& s = S();
  if (!s.current) s.newdocument();
  return s.current->dwg;
}

document& session::newdocument() {
  static int64_t next = 1;
  auto d = std::make_unique<document>();
  d->id = next++;
  docs.push_back(std::move(d));
  current = docs.back().get();
  return *current;
}

funcdef* session::findfunction(const std::string& name) {
  std::string key = lower(name);
  if (current) {
    auto it = current->functions.find(key);
    if (it != current->functions.end()) return &it->second;
  }
  auto it = globalfunctions.find(key);
  return it == globalfunctions.end() ? nullptr : &it->second;
}

app* session::findapp(const std::string& name) {
  std::string key = lower(fs::path(name).stem().string());
  for (auto& a : apps)
    if (lower(a->name) == key) return a.get();
  return nullptr;
}

namespace {
app* messaging = nullptr;

std::string plugin_path(const std::string& name) {
  std::error_code ec;
  if (name.find('/') != std::string::npos) {
    if (fs::exists(name, ec)) return name;
    if (fs::exists(name + ".so", ec)) return name + ".so";
    return "";
  }
  std::vector<std::string> dirs;
  if (const char* p = std::getenv("CADHOST_PLUGIN_PATH")) {
    std::stringstream ss(p);
    std::string d;
    while (std::getline(ss, d, ':'))
      if (!d.empty()) dirs.push_back(d);
  }
#ifdef CADHOST_PLUGIN_DIR
  dirs.push_back(CADHOST_PLUGIN_DIR);
#endif
  dirs.push_back(".");
  std::string file = name;
  if (fs::path(file).extension() != ".so") file += ".so";
  for (auto& d : dirs) {
    fs::path p = fs::path(d) / file;
    if (fs::exists(p, ec)) return p.string();
  }
  return "";
}
}  // namespace

app* current_messaging_app() { return messaging; }

int app::send(int msg) {
  app* saved = messaging;
  messaging = this;
  int rc = 0;
  try {
    if (irxentry) rc = irxentry(msg);
    else if (arxentry) rc = arxentry(msg, this);
  } catch (const std::exception& e) {
    transcript(mark::host, name + ": message " + std::to_string(msg) + " failed: " + e.what());
    rc = AcRx::kRetError;
  } catch (...) {
    transcript(mark::host, name + ": message " + std::to_string(msg) + " failed");
    rc = AcRx::kRetError;
  }
  messaging = saved;
  return rc;
}

app* session::load(const std::string& nameorpath, std::string& error) {
  if (app* a = findapp(nameorpath)) {
    error = "\"" + a->name + "\" is already loaded.";
    return nullptr;
  }
  std::string path = plugin_path(nameorpath);
  if (path.empty()) {
    error = "Cannot find plug-in \"" + nameorpath + "\".";
    return nullptr;
  }
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    error = "Cannot load \"" + nameorpath + "\": " + dlerror();
    return nullptr;
  }
  auto a = std::make_unique<app>();
  a->name = fs::path(path).stem().string();
  a->path = path;
  a->handle = h;
  a->irxentry = reinterpret_cast<int (*)(int)>(dlsym(h, "icrxEntryPoint"));
  a->arxentry = reinterpret_cast<int (*)(int, void*)>(dlsym(h, "acrxEntryPoint"));
  if (!a->irxentry && !a->arxentry) {
    dlclose(h);
    error = "\"" + nameorpath + "\" is not a plug-in: it has no entry point.";
    return nullptr;
  }
  a->fam = a->irxentry ? family::irx : family::arx;
  app* raw = a.get();
  apps.push_back(std::move(a));
  if (raw->send(kInitAppMsg) == AcRx::kRetError) {
    error = "\"" + raw->name + "\" refused to load.";
    apps.pop_back();
    dlclose(h);
    return nullptr;
  }
  // Every open drawing is announced to the new plug-in, the current one last.
  document* cur = current;
  for (auto& d : docs) {
    if (d.get() == cur) continue;
    current = defining = d.get();
    raw->send(kLoadDwgMsg);
  }
  current = defining = cur;
  if (cur) raw->send(kLoadDwgMsg);
  defining = nullptr;
  return raw;
}

bool session::unload(app* a, std::string& error) {
  if (a->fam == family::arx && !a->unlocked) {
    error = "\"" + a->name + "\" is locked and cannot be unloaded.";
    return false;
  }
  document* cur = current;
  if (a->fam == family::irx) {
    if (a->send(kUnloadAppMsg) == AcRx::kRetError) {
      error = "\"" + a->name + "\" refused to be unloaded.";
      return false;
    }
  } else {
    for (auto& d : docs) {
      current = defining = d.get();
      a->send(kUnloadDwgMsg);
    }
    current = cur;
    defining = nullptr;
    if (a->send(kUnloadAppMsg) == AcRx::kRetError) {
      error = "\"" + a->name + "\" refused to be unloaded.";
      return false;
    }
  }
  // Withdraw what it left defined.
  auto drop = [&](std::map<std::string, funcdef>& m) {
    for (auto it = m.begin(); it != m.end();)
      it = it->second.owner == a ? m.erase(it) : std::next(it);
  };
  drop(globalfunctions);
  for (auto& d : docs) drop(d->functions);
  commands.erase(std::remove_if(commands.begin(), commands.end(),
                                [&](const stackcommand& c) { return c.owner == a; }),
                 commands.end());
  void* h = a->handle;
  apps.erase(std::remove_if(apps.begin(), apps.end(),
                            [&](const std::unique_ptr<app>& p) { return p.get() == a; }),
             apps.end());
  dlclose(h);
  return true;
}

void session::broadcast(int msg) {
  for (auto& a : apps) a->send(msg);
}

std::optional<lisp::value> session::invoke(funcdef& f, const std::vector<lisp::value>& args) {
  callframe fr;
  fr.funcode = f.code;
  fr.args = to_resbuf(args);
  frames.push_back(fr);
  funcdef copy = f;  // the handler may redefine or undefine functions
  if (copy.direct) {
    try {
      copy.direct();
    } catch (...) {
      transcript(mark::host, "function " + copy.name + " failed");
    }
  } else if (copy.owner) {
    copy.owner->send(kInvkSubrMsg);
  }
  callframe done = frames.back();
  frames.pop_back();
  sds_relrb(done.args);
  if (done.voided) return std::nullopt;
  if (done.result) return done.result;
  return lisp::value();
}

bool session::opendrawing(const std::string& path, std::string& error) {
  drawing d;
  if (!dxf_read(path, d, error)) return false;
  d.path = fs::absolute(path).string();
  document& doc = newdocument();
  doc.dwg = std::move(d);
  for (auto& a : apps) {
    defining = &doc;
    a->send(kLoadDwgMsg);
  }
  defining = nullptr;
  return true;
}

bool session::savedrawing(const std::string& path, std::string& error) {
  broadcast(kSaveMsg);
  drawing& d = current_drawing();
  if (!dxf_write(path, d, error)) return false;
  d.path = fs::absolute(path).string();
  return true;
}

void session::closedrawing() {
  if (!current) return;
  for (auto& a : apps) {
    defining = current;
    a->send(kUnloadDwgMsg);
  }
  defining = nullptr;
  document* gone = current;
  docs.erase(std::remove_if(docs.begin(), docs.end(),
                            [&](const std::unique_ptr<document>& p) { return p.get() == gone; }),
             docs.end());
  current = docs.empty() ? nullptr : docs.back().get();
  if (!current) newdocument();
}

void session::endsession(bool save) {
  if (save) {
    std::string path = savepath.empty() ? current_drawing().path : savepath;
    if (!path.empty()) {
      std::string err;
      if (!savedrawing(path, err)) {
        transcript(mark::host, err);
        ++errors;
      }
    }
    broadcast(kEndMsg);
  } else {
    broadcast(kQuitMsg);
  }
  // Unload everything, refused or not: the host is ending.
  while (!apps.empty()) {
    app* a = apps.back().get();
    for (auto& d : docs) {
      current = defining = d.get();
      a->send(kUnloadDwgMsg);
    }
    defining = nullptr;
    a->send(kUnloadAppMsg);
    void* h = a->handle;
    apps.pop_back();
    dlclose(h);
  }
  ended = true;
}

bool session::hascommand(const std::string& word) {
  std::string w = lower(word);
  if (findfunction("c:" + w)) return true;
  for (auto& c : commands)
    if (lower(c.local) == w || lower(c.global) == w || "_" + lower(c.global) == w) return true;
  return is_host_command(word);
}

bool session::runcommand(const std::string& word) {
  std::string w = lower(word);
  if (funcdef* f = findfunction("c:" + w)) {
    invoke(*f, {});
    return true;
  }
  for (auto& c : commands) {
    if (lower(c.local) == w || lower(c.global) == w || "_" + lower(c.global) == w) {
      auto fn = c.fn;
      try {
        if (fn) fn();
      } catch (...) {
        transcript(mark::host, "command " + word + " failed");
      }
      return true;
    }
  }
  return false;
}

// ---- resbuf <-> LISP --------------------------------------------------------
resbuf* to_resbuf(const std::vector<lisp::value>& items) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  auto add = [&](resbuf* rb) {
    if (tail) tail->rbnext = rb;
    else head = rb;
    tail = rb;
  };
  std::function<void(const lisp::value&)> one = [&](const lisp::value& v) {
    auto rb = new resbuf;
    if (!v) {
      rb->restype = RTNIL;
      add(rb);
      return;
    }
    if (auto i = std::get_if<int32_t>(&v->v)) {
      rb->restype = (*i >= -32768 && *i <= 32767) ? RTSHORT : RTLONG;
      rb->resval = *i;
    } else if (auto d = std::get_if<double>(&v->v)) {
      rb->restype = RTREAL;
      rb->resval = *d;
    } else if (auto s = std::get_if<std::string>(&v->v)) {
      rb->restype = RTSTR;
      rb->resval = widen(*s);
    } else if (std::holds_alternative<lisp::truth>(v->v)) {
      rb->restype = RTT;
    } else if (auto e = std::get_if<lisp::ename>(&v->v)) {
      rb->restype = e->pickset ? RTPICKS : RTENAME;
      rb->resval = e->n;
    } else if (auto sym = std::get_if<lisp::symbol>(&v->v)) {
      rb->restype = RTSTR;
      rb->resval = widen(sym->name);
    } else if (auto l = std::get_if<lisp::list>(&v->v)) {
      bool point = !l->tail && (l->items.size() == 2 || l->items.size() == 3);
      for (auto& x : l->items)
        point = point && x &&
                (std::holds_alternative<double>(x->v) || std::holds_alternative<int32_t>(x->v));
      if (point) {
        hostpoint p{0, 0, 0};
        for (size_t k = 0; k < l->items.size(); ++k) {
          auto& x = l->items[k]->v;
          p[k] = std::holds_alternative<double>(x) ? std::get<double>(x) : std::get<int32_t>(x);
        }
        rb->restype = l->items.size() == 2 ? RTPOINT : RT3DPOINT;
        rb->resval = p;
      } else {
        rb->restype = RTLB;
        add(rb);
        for (auto& x : l->items) one(x);
        if (l->tail) {
          auto dot = new resbuf;
          dot->restype = RTDOTE;
          add(dot);
          one(l->tail);
        }
        auto end = new resbuf;
        end->restype = RTLE;
        add(end);
        return;
      }
    }
    add(rb);
  };
  for (auto& v : items) one(v);
  return head;
}

namespace {
lisp::value value_of(const resbuf* rb) {
  switch (kind_of_type(rb->restype)) {
    case valuekind::real: return lisp::make_real(rb->rreal());
    case valuekind::integer: return lisp::make_int(rb->rint());
    case valuekind::string: return lisp::make_string(rb->str());
    case valuekind::point: {
      const double* p = rb->rpoint();
      std::vector<lisp::value> xs{lisp::make_real(p[0]), lisp::make_real(p[1])};
      if (rb->restype != RTPOINT) xs.push_back(lisp::make_real(p[2]));
      return lisp::make_list(xs);
    }
    case valuekind::name: {
      int64_t n[2] = {0, 0};
      rb->rname(n);
      return lisp::make_ename(n, rb->restype == RTPICKS);
    }
    case valuekind::none:
      if (rb->restype == RTT) return lisp::make_t();
      return nullptr;
  }
  return nullptr;
}

// Reads items until RTLE or the end; `rb` advances past what was read.
std::vector<lisp::value> read_items(const resbuf*& rb, lisp::value* tail) {
  std::vector<lisp::value> items;
  while (rb && rb->restype != RTLE) {
    if (rb->restype == RTLB) {
      rb = rb->rbnext;
      lisp::value t;
      auto inner = read_items(rb, &t);
      items.push_back(lisp::make_list(inner, t));
      if (rb) rb = rb->rbnext;  // past RTLE
      continue;
    }
    if (rb->restype == RTDOTE) {
      rb = rb->rbnext;
      if (rb && tail) {
        if (rb->restype == RTLB) {
          auto sub = read_items(rb, nullptr);
          *tail = sub.empty() ? nullptr : sub[0];
        } else {
          *tail = value_of(rb);
          rb = rb->rbnext;
        }
      }
      continue;
    }
    // DXF group pairs in entity lists come back as dotted pairs (code . value).
    if (kind_of_type(rb->restype) != valuekind::none && rb->restype < 5000 &&
        rb->restype > -5000) {
      items.push_back(lisp::make_list({lisp::make_int(rb->restype)}, value_of(rb)));
    } else {
      items.push_back(value_of(rb));
    }
    rb = rb->rbnext;
  }
  return items;
}
}  // namespace

lisp::value from_resbuf_list(const resbuf* rb) {
  if (!rb) return nullptr;
  const resbuf* p = rb;
  auto items = read_items(p, nullptr);
  // A chain that is one RTLB ... RTLE group is that list itself.
  if (rb->restype == RTLB && items.size() == 1 && !p) return items[0];
  return lisp::make_list(items);
}

lisp::value from_resbuf_single(const resbuf* rb) { return rb ? value_of(rb) : nullptr; }

}  // namespace cadhost

namespace cadhost {
void set_session_active(bool on) { active = on; }
}  // namespace cadhost

namespace cadhost {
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
