// The cadhost session: drawings, the LISP functions plug-ins define, calls
// of them, commands, support files and resbuf lists as LISP values. The
// transcript, the input queue and plug-in loading have files of their own.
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

// ---- support files --------------------------------------------------------
std::string find_in_folders(const char* env, const std::vector<std::string>& then,
                            const std::string& file) {
  std::vector<std::string> dirs;
  if (const char* p = std::getenv(env)) {
    std::stringstream ss(p);
    std::string d;
    while (std::getline(ss, d, ':'))
      if (!d.empty()) dirs.push_back(d);
  }
  dirs.insert(dirs.end(), then.begin(), then.end());
  std::error_code ec;
  for (auto& d : dirs) {
    fs::path p = fs::path(d) / file;
    if (fs::exists(p, ec)) return p.string();
  }
  return "";
}

std::string find_support_file(const std::string& name) {
  std::error_code ec;
  if (fs::exists(name, ec)) return name;
  std::vector<std::string> then;
#ifdef CADHOST_DCL_DIR
  then.push_back(CADHOST_DCL_DIR);
#endif
  return find_in_folders("CADHOST_SUPPORT", then, name);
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

std::optional<lisp::value> session::invoke(funcdef& f, const std::vector<lisp::value>& args) {
  callframe fr;
  fr.name = f.name;
  fr.funcode = f.code;
  fr.args = to_resbuf(args);
  frames.push_back(fr);
  funcdef copy = f;  // the handler may redefine or undefine functions
  if (copy.direct) {
    try {
      // A directly called handler that answers RTERROR failed.
      if (copy.direct() == RTERROR) host_call_failed();
    } catch (...) {
      transcript(mark::host, "function " + copy.name + " failed");
      host_call_failed();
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
  std::vector<std::string> notes;
  if (!dxf_read(path, d, error, &notes)) return false;
  for (const std::string& n : notes) transcript(mark::host, n);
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
  // A drawing file that could not be read keeps its bytes: what the session
  // holds is not that drawing.
  std::error_code ec;
  if (!unreadable_drawing.empty() && fs::equivalent(path, unreadable_drawing, ec)) {
    error = "The drawing \"" + path + "\" could not be read: it is not saved over.";
    return false;
  }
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
      running_command = c.local;
      try {
        if (fn) fn();
      } catch (...) {
        transcript(mark::host, "command " + word + " failed");
        host_call_failed();
      }
      running_command.clear();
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

// The first failure reported while a command or expression runs names it;
// a function is named as it is called, a command without its "c:".
void host_call_failed() {
  cadhost::session& s = cadhost::S();
  if (!s.failed_call.empty()) return;
  std::string name = !s.frames.empty() ? s.frames.back().name : s.running_command;
  if (name.size() > 2 && cadhost::lower(name.substr(0, 2)) == "c:") name.erase(0, 2);
  s.failed_call = name.empty() ? "A plug-in function" : name;
}
