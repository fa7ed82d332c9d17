// A stand-in for the host session the Windows stand-ins consult: whether a
// session runs, and its message box, which records each call and answers
// what the test set.
#pragma once

#include <string>
#include <vector>

namespace fake_session {

struct box_call {
  std::string text;
  std::string caption;
  unsigned type;
};

extern bool active;
extern int answer;
extern std::vector<box_call> calls;

}  // namespace fake_session
