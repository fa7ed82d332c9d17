// DCL dialog file: loaded (parsed and expanded) and unloaded.
#include <string>

#include "fuzzinput.h"
#include "aced.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  std::string path = fuzz::write_file("fuzz.dcl", data, size);
  int id = -1;
  if (ads_load_dialog(path.c_str(), &id) == RTNORM) ads_unload_dialog(id);
  return 0;
}
