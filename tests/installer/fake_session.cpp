/*
 * Replaces the host session for tests: session_active reports the flag a test sets, and messagebox
 * records each call and returns the preset answer.
 */
#include "fake_session.h"

#include "hostcore.h"

namespace fake_session {
bool active = false;
int answer = 0;
std::vector<box_call> calls;
}  // namespace fake_session

namespace cadhost {

bool session_active() { return fake_session::active; }

int messagebox(const std::string& text, const std::string& caption, unsigned type) {
  fake_session::calls.push_back({text, caption, type});
  return fake_session::answer;
}

}  // namespace cadhost
