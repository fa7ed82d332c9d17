// The host API's user break (Ctrl-C) and progress meter, for both families.
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <filesystem>

#include "aced.h"
#include "api_internal.h"
#include "session.h"

namespace cadhost {
namespace {

// ---- break and progress -------------------------------------------------
volatile sig_atomic_t breakflag = 0;
// The handler only raises the flag; sds_usrbrk polls it later and does the rest.
void onbreak(int) { breakflag = 1; }
// -1 means no bar has been drawn since sds_progressstart.
int progress_last = -1;
bool progress_on = false;

}  // namespace

// Replaces the default SIGINT action, so Ctrl-C sets the flag instead of ending the process.
void install_break_handler() { signal(SIGINT, onbreak); }

}  // namespace cadhost

using namespace cadhost;

// ---- break and progress -------------------------------------------------
int sds_usrbrk() {
  // A break from Ctrl-C or from the script is reported once: the flag is cleared and the session
  // records that a break was taken.
  if (breakflag || take_script_break()) {
    breakflag = 0;
    report_break();
    S().break_taken = true;
    return 1;
  }
  return 0;
}
int acedUsrBrk() { return sds_usrbrk(); }

static void drawbar(int pct) {
  // Each of the 50 columns stands for 2 percent: 37 gives 18 '#', 32 spaces and "] 37%".
  int filled = pct / 2;
  show_progress("[" + std::string(static_cast<size_t>(filled), '#') +
                std::string(static_cast<size_t>(50 - filled), ' ') + "] " +
                std::to_string(pct) + "%");
}
int sds_progressstart() {
  progress_on = true;
  progress_last = -1;
  return RTNORM;
}
int sds_progresspercent(int pct) {
  // Values outside 0..100 are clamped, and repeating the last value draws nothing new.
  if (!progress_on) return RTERROR;
  if (pct < 0) pct = 0;
  if (pct > 100) pct = 100;
  if (pct != progress_last) drawbar(pct);
  progress_last = pct;
  return RTNORM;
}
int sds_progressstop() {
  // The bar is taken away only when one was drawn.
  if (progress_on && progress_last >= 0) show_progress("");
  progress_on = false;
  return RTNORM;
}
