// Pieces of the host API shared between its source files.
#pragma once

#include <string>

#include "hosttypes.h"

namespace cadhost {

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
// Shows `line` as the progress bar on a terminal (nothing when the output is
// no terminal); "" takes the bar away. Transcript output goes above it.
void show_progress(const std::string& line);

}  // namespace cadhost
