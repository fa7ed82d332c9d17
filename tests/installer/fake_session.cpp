#include "fake_session.h"

#include "hostcore.h"

namespace fakesession {
bool active = false;
int answer = 0;
std::vector<boxcall> calls;
}  // namespace fakesession

namespace cadhost {

bool session_active() { return fakesession::active; }

int messagebox(const std::string& text, const std::string& caption, unsigned type) {
  fakesession::calls.push_back({text, caption, type});
  return fakesession::answer;
}

}  // namespace cadhost
