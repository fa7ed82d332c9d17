// Settings file in the encoding the build names: srf's UTF-16LE or
// SRFsrf2000's 8-bit text.
#include "fuzzinput.h"
#include "settings.h"

#ifndef SETTINGS_UTF16
#error "build with SETTINGS_UTF16 set to 1 (srf) or 0 (SRFsrf2000)"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::write_file("site.set", data, size);
  terrain::project_settings s;
  terrain::read_settings_file(path, s, SETTINGS_UTF16 ? terrain::settings_encoding::utf16
                                                    : terrain::settings_encoding::bytes);
  return 0;
}
