// Internals of the host session shared by the pieces of libcadhost: the
// input queue (script lines, then standard input), the transcript, the
// support-file search and the current drawing.
#pragma once

#include <optional>
#include <string>

#include "drawing.h"

namespace cadhost {

// What a transcript line is, so that a reader can tell them apart.
enum class mark {
  plain,    // command-line output as the plug-in printed it
  alert,    // "[alert] text"
  error,    // "[error] text" (the host's error line)
  msgbox,   // "[msgbox caption] text"
  dialog,   // "[dialog] ..." events of a running dialog
  host,     // "[host] ..." the host's own messages (bad input, load failures)
  echo,     // the input line answered at a prompt, echoed
};

// Writes text to the transcript. plain and echo go out as they are; the
// marked kinds start on a line of their own as "[kind] text" and end it.
CADHOST_API void transcript(mark kind, const std::string& text);

// The next input line, without its line end; nullopt at the end of input.
// Each line read is echoed to the transcript.
CADHOST_API std::optional<std::string> read_line();
// True when input comes from a terminal (prompts are then shown and the
// user types); false for scripts.
CADHOST_API bool interactive();

// Finds a support file (a DCL file, a plug-in) by name: the name as given,
// then each folder of CADHOST_SUPPORT (colon separated), then the built-in
// folders. Answers "" when not found.
CADHOST_API std::string find_support_file(const std::string& name);

// The drawing that host calls act on.
CADHOST_API drawing& current_drawing();

// A message box answered from the host's input: "yes"/"no" for MB_YESNO,
// anything (or an empty line) for OK. Answers IDOK, IDYES, IDNO or IDCANCEL.
CADHOST_API int messagebox(const std::string& text, const std::string& caption,
                           unsigned type);

// True while a session of cadhost runs (input and transcript are the host's);
// false when a program such as the installer uses the library alone.
CADHOST_API bool session_active();

}  // namespace cadhost
