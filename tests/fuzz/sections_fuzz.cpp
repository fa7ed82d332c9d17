// Section definition file (.exd): every line until the end or bad text.
#include <cstdio>

#include "fuzzinput.h"
#include "sections.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::write_file("site.exd", data, size);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  sections::sectionline line;
  while (sections::read_section_line(f, line) == sections::line_read::used) {
  }
  std::fclose(f);
  return 0;
}
