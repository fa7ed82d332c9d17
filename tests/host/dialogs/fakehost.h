// A stand-in for the host session, so the dialog engine runs without the
// host library: input comes from a list of lines, the transcript is
// recorded, support files are looked for in folders the test names.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "hostcore.h"

namespace fakehost {

struct line {
  cadhost::mark kind;
  std::string text;
};

// Starts a fresh session: no input, no support folders, not interactive.
void reset();
// The lines read_line answers from now on, one each call.
void set_input(std::vector<std::string> input);
// Lines not yet read.
size_t pending_input();
void set_interactive(bool on);
// As a script without --keep-going: a line that cannot be taken ends the
// input and is recorded as a host line "script:" + message.
void set_stopping(bool on);
void add_support_dir(const std::string& dir);

const std::vector<line>& transcript();
// The texts of the recorded lines of one kind, in order.
std::vector<std::string> lines_of(cadhost::mark kind);

}  // namespace fakehost
