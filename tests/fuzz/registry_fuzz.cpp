// Registry file (REGEDIT4 text): the key of the first section opened and its
// values read, by name as the file writes them, in both text widths and with
// a buffer too small and one large enough.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzzinput.h"
#include "win32.h"

namespace {

// The first section's key below its root, and the value names of the file.
void keys_and_names(const std::string& text, std::string& subkey, std::vector<std::string>& names) {
  size_t open = text.find('[');
  if (open != std::string::npos) {
    size_t close = text.find(']', open);
    size_t slash = text.find('\\', open);
    if (close != std::string::npos && slash != std::string::npos && slash < close)
      subkey = text.substr(slash + 1, close - slash - 1);
  }
  names.push_back("");
  for (size_t at = text.find("\n\""); at != std::string::npos && names.size() < 8;
       at = text.find("\n\"", at + 1)) {
    size_t end = text.find('"', at + 2);
    if (end == std::string::npos) break;
    names.push_back(text.substr(at + 2, end - at - 2));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  std::string path = fuzz::write_file("registry.reg", data, size);
  static bool set = false;
  if (!set) {
    set = true;
    setenv("CADHOST_REGISTRY", path.c_str(), 1);
  }
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string subkey = "SOFTWARE\\VornSoftware\\ZTvornPkg";
  std::vector<std::string> names;
  keys_and_names(text, subkey, names);
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  for (const auto& name : names) {
    for (DWORD capacity : {DWORD(3), DWORD(1024)}) {
      std::vector<BYTE> buffer(capacity);
      DWORD type = 0, got = capacity;
      RegQueryValueExA(key, name.c_str(), nullptr, &type, buffer.data(), &got);
      got = capacity;
      std::wstring w_name;
      for (unsigned char c : name) w_name.push_back(c);
      RegQueryValueExW(key, w_name.c_str(), nullptr, &type, buffer.data(), &got);
    }
  }
  RegCloseKey(key);
  return 0;
}
