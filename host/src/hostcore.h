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

// A line of input the host or a prompt cannot take: a rejected answer, an
// unknown command or dialog action, an expression that cannot be read or
// evaluated. From a script this ends the input there: the message goes out
// as "[host] FILE:LINE: message", nothing after the line runs, cadhost exits
// 1, and the call answers true. At a terminal, or with --keep-going, it
// answers false and writes nothing: the caller reports as it always has and
// the input goes on.
CADHOST_API bool stop_input(const std::string& message);
// An answer a prompt rejects: stop_input, or else the message on its own
// "[host]" line for the prompt to ask again. True when the input stopped.
CADHOST_API bool reject_line(const std::string& message);

// Finds a support file (a DCL file, a plug-in) by name: the name as given,
// then each folder of CADHOST_SUPPORT (colon separated), then the built-in
// folders. Answers "" when not found.
CADHOST_API std::string find_support_file(const std::string& name);

// The drawing that host calls act on.
CADHOST_API drawing& current_drawing();

// A message box. One with a choice (MB_YESNO) is answered from the host's
// input with "yes" or "no"; an OK-only box is shown and takes no input.
// Answers IDOK, IDYES, IDNO or IDCANCEL.
CADHOST_API int messagebox(const std::string& text, const std::string& caption,
                           unsigned type);

// True while a session of cadhost runs (input and transcript are the host's);
// false when a program such as the installer uses the library alone.
CADHOST_API bool session_active();

}  // namespace cadhost
