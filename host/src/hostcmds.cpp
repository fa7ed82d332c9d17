// The host's own commands (zoom, leader, save, open, new, close, end, quit,
// apps) and command execution from typed values (icedCommandS/acedCommand).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "api_internal.h"
#include "sds.h"
#include "session.h"
#include "svgview.h"

namespace cadhost {
namespace {

// Where a host command takes its answers: the values it was called with, or
// the input when typed.
struct answers {
  std::deque<std::string> values;
  bool fromvalues = false;

  // From values, the prompt and the answer are written to the transcript as if typed. Running out
  // of values, or an empty value, reads as answer::none, the same as pressing Enter at the prompt.
  answer next(const std::string& prompt, std::string& out) {
    if (!fromvalues) return prompt_line(prompt, out);
    transcript(mark::plain, prompt);
    if (values.empty()) return answer::none;
    out = values.front();
    values.pop_front();
    transcript(mark::echo, out);
    return out.empty() ? answer::none : answer::value;
  }
};

// The shortest text that reads back as the same double.
std::string num(double d) {
  // Tries 15, 16, then 17 significant digits and stops at the first text that parses back equal.
  // For example, 0.1 stops at 15 as "0.1". When no precision matches, as with NaN, b keeps the
  // 17-digit form.
  char b[64];
  for (int prec = 15; prec <= 17; ++prec) {
    std::snprintf(b, sizeof b, "%.*g", prec, d);
    if (std::strtod(b, nullptr) == d) break;
  }
  return b;
}

// Reads "x,y" or "x,y,z", with z 0 when left out, so "1,2" gives (1,2,0). Fewer than two parts, a
// fourth part, or any part parse_number rejects fails, and p is then left unchanged.
bool topoint(const std::string& t, hostpoint& p) {
  double v[3] = {0, 0, 0};
  int n = 0;
  size_t pos = 0;
  for (;;) {
    size_t c = t.find(',', pos);
    // The n == 3 test comes before parsing so that a fourth comma-separated part fails instead of
    // writing v[3].
    if (n == 3 || !parse_number(t.substr(pos, c == std::string::npos ? std::string::npos : c - pos), v[n]))
      return false;
    ++n;
    if (c == std::string::npos) break;
    pos = c + 1;
  }
  if (n < 2) return false;
  p = {v[0], v[1], v[2]};
  return true;
}

// The CLAYER system variable as UTF-8 when it holds a wide string; any other value, or none, gives
// layer "0".
std::string clayer() {
  auto it = S().sysvars.find("CLAYER");
  if (it != S().sysvars.end())
    if (auto s = std::get_if<std::wstring>(&it->second)) return narrow(*s);
  return "0";
}

// TEXTSIZE when it holds a double, otherwise 0.2.
double textsize() {
  auto it = S().sysvars.find("TEXTSIZE");
  if (it != S().sysvars.end())
    if (auto d = std::get_if<double>(&it->second)) return *d;
  return 0.2;
}

int zoom(answers& a) {
  std::string opt;
  answer r = a.next("\nEnter zoom option [All/Extents]: ", opt);
  // An empty answer leaves the view as it was and still succeeds; cancel or end of input gives
  // RTCAN.
  if (r != answer::value) return r == answer::none ? RTNORM : RTCAN;
  std::string o = lower(opt);
  // A leading underscore is dropped, so "_e" is taken as "e".
  if (!o.empty() && o[0] == '_') o.erase(0, 1);
  if (o == "e" || o == "extents" || o == "a" || o == "all") {
    drawing& d = current_drawing();
    // All and Extents act alike: the zoom frame becomes the drawing's extents, and zoom.set takes
    // what extents answers.
    d.zoom.set = d.extents(d.zoom.min, d.zoom.max);
    return RTNORM;
  }
  // RTCAN when reject_line stopped the input, else RTERROR.
  return reject_line("Unknown zoom option \"" + opt + "\".") ? RTCAN : RTERROR;
}

// Asks until an answer parses as a point. An empty answer sets done, answers RTNORM and leaves p
// unchanged. From values a bad point gives RTERROR at once, while at a terminal the loop asks
// again.
int askpoint(answers& a, const std::string& prompt, hostpoint& p, bool& done) {
  for (;;) {
    std::string s;
    answer r = a.next(prompt, s);
    if (r == answer::cancel || r == answer::eof) return RTCAN;
    if (r == answer::none) {
      done = true;
      return RTNORM;
    }
    if (topoint(s, p)) return RTNORM;
    if (reject_line("Invalid point: \"" + s + "\".")) return RTCAN;
    if (a.fromvalues) return RTERROR;
  }
}

int leader(answers& a) {
  std::vector<hostpoint> pts;
  hostpoint p;
  bool done = false;
  // An empty first answer means there is no leader, so it turns into RTCAN rather than RTNORM.
  if (int rc = askpoint(a, "\nSpecify leader start point: ", p, done); rc != RTNORM || done)
    return rc == RTNORM ? RTCAN : rc;
  pts.push_back(p);
  for (;;) {
    done = false;
    // Enter ends the points only after the first two have been given; the second prompt offers it
    // as the Annotation default.
    const char* prompt = pts.size() < 2 ? "\nSpecify next point: "
                                        : "\nSpecify next point or [Annotation] <Annotation>: ";
    if (int rc = askpoint(a, prompt, p, done); rc != RTNORM) return rc;
    if (done) break;
    pts.push_back(p);
  }
  // A single point makes no leader: the command cancels and adds nothing.
  if (pts.size() < 2) return RTCAN;
  std::vector<std::string> lines;
  for (;;) {
    std::string s;
    answer r = a.next(lines.empty() ? "\nEnter first line of annotation text or <options>: "
                                    : "\nEnter next line of annotation text: ",
                      s);
    if (r == answer::cancel || r == answer::eof) return RTCAN;
    if (r == answer::none) break;
    lines.push_back(s);
  }
  drawing& d = current_drawing();
  std::string lay = clayer();
  d.ensurelayer(lay);
  int64_t textHandle = 0;
  if (!lines.empty()) {
    std::string text;
    // Lines are joined with the MTEXT paragraph break, so "A" and "B" become "A\PB".
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\\P" : "") + lines[i];
    entity m;
    m.type = "MTEXT";
    const hostpoint& last = pts.back();
    const hostpoint& prev = pts[pts.size() - 2];
    // Group 71 is 1 when the last segment runs rightward or straight up or down, else 3. For
    // example, a previous x of 5 and a last x of 2 gives 3.
    m.groups = {{8, widen(lay)},
                {10, last},
                {40, textsize()},
                {41, 0.0},
                {71, int32_t(last[0] >= prev[0] ? 1 : 3)},
                {1, widen(text)},
                {7, std::wstring(L"Standard")}};
    // The MTEXT is appended before the leader so its handle can go into the leader's 340 group.
    // textHandle stays 0 when there is no text.
    textHandle = d.append(m);
  }
  entity l;
  l.type = "LEADER";
  l.groups = {{8, widen(lay)},      {3, std::wstring(L"Standard")}, {71, int32_t(1)},
              {72, int32_t(0)},     {73, int32_t(textHandle ? 0 : 3)}, {40, textsize()},
              {41, 0.0},            {76, int32_t(pts.size())}};
  for (auto& q : pts) l.groups.push_back({10, q});
  if (textHandle) {
    char b[32];
    // The handle is written as uppercase hex, so 42 becomes "2A".
    std::snprintf(b, sizeof b, "%llX", static_cast<unsigned long long>(textHandle));
    l.groups.push_back({340, widen(b)});
  }
  d.append(l);
  return RTNORM;
}

int save(answers& a) {
  session& s = S();
  // The default is the session's save path, else the drawing's own path. Enter takes it, and with
  // neither there is nothing to save.
  std::string def = !s.savepath.empty() ? s.savepath : current_drawing().path;
  std::string path;
  answer r = a.next("\nSave drawing as" + (def.empty() ? std::string() : " <" + def + ">") + ": ",
                    path);
  if (r == answer::cancel || r == answer::eof) return RTCAN;
  if (r == answer::none) path = def;
  if (path.empty()) {
    reject_line("No file name given: the drawing is not saved.");
    return RTERROR;
  }
  std::string err;
  if (!s.savedrawing(path, err)) {
    reject_line(err);
    return RTERROR;
  }
  return RTNORM;
}

int open(answers& a) {
  std::string path;
  answer r = a.next("\nOpen drawing: ", path);
  // Any answer other than a value cancels, including an empty one.
  if (r != answer::value) return RTCAN;
  std::string err;
  if (!S().opendrawing(path, err)) {
    reject_line(err);
    return RTERROR;
  }
  return RTNORM;
}

int help() {
  transcript(mark::plain,
             "\nThe host's commands:"
             "\n  zoom e          frame the drawing's extents for the next view"
             "\n  view FILE.svg   write the drawing in plan as an SVG picture"
             "\n  leader          draw a leader with a note"
             "\n  save [FILE]     save the drawing as DXF (saveas, qsave)"
             "\n  open FILE       open a DXF drawing as the current one"
             "\n  new, close      start a new drawing, close the current one"
             "\n  end, quit       save (as --save says) and end, or end without saving"
             "\n  apps            list the loaded plug-ins and their typed commands"
             "\n  help            this list"
             "\nA plug-in is loaded with (xload \"name\") or (arxload \"name\"); its functions"
             "\nare called as (name ...) and its commands typed by name (see apps).\n");
  return RTNORM;
}

int apps() {
  session& s = S();
  std::string out;
  // Only arx plug-ins report lock and MDI state. The registered commands follow, each with its
  // group, global and local names.
  for (auto& a : s.apps) {
    out += "\n" + a->name + (a->fam == family::irx ? " irx" : " arx");
    if (a->fam == family::arx) {
      out += a->unlocked ? " unlocked" : " locked";
      out += a->mdiaware ? " mdi-aware" : " not-mdi-aware";
    }
  }
  for (auto& c : s.commands) out += "\ncommand " + c.group + " " + c.global + " " + c.local;
  out += "\n";
  transcript(mark::plain, out);
  return RTNORM;
}

}  // namespace

// Answers -1 when `word` is not a host command, else the command's status.
int host_command_status(const std::string& word, const std::vector<std::string>& values,
                        bool fromvalues) {
  std::string w = lower(word);
  while (!w.empty() && (w[0] == '_' || w[0] == '.')) w.erase(0, 1);
  answers a;
  a.values.assign(values.begin(), values.end());
  a.fromvalues = fromvalues;
  session& s = S();
  if (w == "zoom" || w == "z") return zoom(a);
  if (w == "leader" || w == "lead") return leader(a);
  if (w == "save" || w == "saveas" || w == "qsave") return save(a);
  if (w == "open") return open(a);
  if (w == "new") {
    document& doc = s.newdocument();
    // Each loaded plug-in gets kLoadDwgMsg while s.defining points at the new document, so what it
    // defines during the message lands there. defining is cleared once all have been sent.
    for (auto& ap : s.apps) {
      s.defining = &doc;
      ap->send(kLoadDwgMsg);
    }
    s.defining = nullptr;
    return RTNORM;
  }
  if (w == "close") {
    s.closedrawing();
    return RTNORM;
  }
  if (w == "end") {
    s.endsession(true);
    return RTNORM;
  }
  if (w == "quit") {
    s.endsession(false);
    return RTNORM;
  }
  if (w == "apps") return apps();
  if (w == "help") return help();
  if (w == "view") {  // svgview.cpp
    std::string path;
    answer r = a.next("\nSave view as SVG: ", path);
    // Any answer but cancel or end of input goes to view_command, an empty one included.
    return r == answer::cancel || r == answer::eof ? RTCAN : view_command(path);
  }
  // -1 tells the caller this is not a host command, so it may try a plug-in command instead.
  return -1;
}

bool is_host_command(const std::string& word) {
  std::string w = lower(word);
  while (!w.empty() && (w[0] == '_' || w[0] == '.')) w.erase(0, 1);
  // These must be the same words host_command_status dispatches on; a word added there belongs
  // here too.
  static const char* names[] = {"zoom", "z",   "leader", "lead", "save", "saveas", "qsave",
                                "open", "new", "close",  "end",  "quit", "apps", "view", "help"};
  for (auto n : names)
    if (w == n) return true;
  return false;
}

bool run_host_command(const std::string& word, const std::vector<std::string>& values,
                      bool fromvalues) {
  // True for any host command, whatever status it ended with.
  return host_command_status(word, values, fromvalues) != -1;
}

}  // namespace cadhost

using namespace cadhost;

// args alternate an integer type code and its value, up to RTNONE or n. Each value becomes one
// word: strings narrowed, points as "x,y,z", reals through num, integers in decimal. A real code
// also takes an integer. Any other shape gives RTERROR.
int host_command(const buildarg* args, size_t n) {
  std::vector<std::string> words;
  for (size_t i = 0; i < n;) {
    if (!args[i].is_int) return RTERROR;
    int type = std::get<int32_t>(args[i].v);
    ++i;
    if (type == RTNONE) break;
    if (i >= n) return RTERROR;
    const resval_t& v = args[i].v;
    ++i;
    switch (kind_of_type(type)) {
      case valuekind::string:
        if (auto s = std::get_if<std::wstring>(&v)) words.push_back(narrow(*s));
        else return RTERROR;
        break;
      case valuekind::point:
        if (auto p = std::get_if<hostpoint>(&v))
          words.push_back(num((*p)[0]) + "," + num((*p)[1]) + "," + num((*p)[2]));
        else return RTERROR;
        break;
      case valuekind::real:
        if (auto d = std::get_if<double>(&v)) words.push_back(num(*d));
        else if (auto k = std::get_if<int32_t>(&v)) words.push_back(std::to_string(*k));
        else return RTERROR;
        break;
      case valuekind::integer:
        if (auto k = std::get_if<int32_t>(&v)) words.push_back(std::to_string(*k));
        else return RTERROR;
        break;
      default:
        return RTERROR;
    }
  }
  // No words means nothing to run, which counts as success.
  if (words.empty()) return RTNORM;
  std::vector<std::string> rest(words.begin() + 1, words.end());
  // The first word is the command; the others answer its prompts in order.
  int rc = host_command_status(words[0], rest, true);
  if (rc != -1) return rc == RTNORM ? RTNORM : rc;
  // A plug-in command: its answers come first in the input.
  push_input_front(rest);
  // runcommand's true or false maps to RTNORM or RTERROR.
  return S().runcommand(words[0]) ? RTNORM : RTERROR;
}
