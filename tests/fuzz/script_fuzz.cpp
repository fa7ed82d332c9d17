// The host's LISP: every form read, printed and evaluated by the built-in
// functions (plug-ins and host commands are not loaded). Texts with a
// `while` are read and printed only, since a loop may never end.
#include <string>

#include "fuzzinput.h"
#include "lisp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  std::string text(reinterpret_cast<const char*>(data), size);
  namespace lisp = cadhost::lisp;
  std::vector<lisp::value> forms;
  try {
    bool incomplete = false;
    forms = lisp::read_all(text, &incomplete);
  } catch (const lisp::error&) {
    return 0;
  }
  for (auto& f : forms) lisp::print(f);
  if (text.find("while") != std::string::npos) return 0;
  lisp::environment env;
  for (auto& f : forms) {
    try {
      lisp::print(env.eval(f));
    } catch (const lisp::error&) {
    }
  }
  return 0;
}
