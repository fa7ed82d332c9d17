// The menuinst program: takes no arguments; its exit code is run()'s.
#include "menuinst.h"

int main() { return installer::run(); }
