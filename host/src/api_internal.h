// Pieces of the host API shared between its source files.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "hosttypes.h"

namespace cadhost {

struct app;
// The plug-in whose message the host is sending (null outside one).
app* current_messaging_app();

// Text arguments of either width as UTF-8; null is empty.
inline std::string W(const wchar_t* s) { return s ? narrow(s) : std::string(); }
inline std::string N(const char* s) { return s ? std::string(s) : std::string(); }

// Copies text into a caller's buffer of `cap` characters, ended by 0;
// RTINPUTTRUNCATED when it does not fit.
template <class C>
int copyout(const std::string& text, C* buf, size_t cap) {
  if (!buf || cap == 0) return RTERROR;
  if constexpr (sizeof(C) == 1) {
    size_t n = std::min(text.size(), cap - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = 0;
    return n == text.size() ? RTNORM : RTINPUTTRUNCATED;
  } else {
    std::wstring w = widen(text);
    size_t n = std::min(w.size(), cap - 1);
    for (size_t i = 0; i < n; ++i) buf[i] = w[i];
    buf[n] = 0;
    return n == w.size() ? RTNORM : RTINPUTTRUNCATED;
  }
}

// A plain decimal number: optional sign, digits with an optional point, an
// optional exponent; nothing before or after it.
bool parse_number(const std::string& text, double& value);
// distof in decimal units: a plain decimal number. RTNORM or RTERROR.
int parse_distance(const std::string& text, int unit, double* value);
// rtos: mode 1 scientific, 2 decimal (others decimal); precision -1 uses LUPREC.
int format_rtos(double value, int mode, int precision, std::string& out);
int luprec();
int setvar(const std::string& name, const resbuf* value);
int do_alert(const std::string& text);
void do_fail(const std::string& text);
void install_break_handler();
// The first of folder/file for the folders of environment variable `env`
// (separated by ':') and then the folders `then`; "" when none exists.
std::string find_in_folders(const char* env, const std::vector<std::string>& then,
                            const std::string& file);
// Shows `line` as the progress bar on a terminal (nothing when the output is
// no terminal); "" takes the bar away. Transcript output goes above it.
void show_progress(const std::string& line);

}  // namespace cadhost
