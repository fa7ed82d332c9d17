// Text of the terrain model in memory is UTF-8; the settings file and the
// capacities of the settings record count wide characters (one per code
// point here, wchar_t being 32 bits).
#pragma once

#include <string>

namespace terrain {

// UTF-8 to code points; a byte that does not start a well-formed sequence
// is taken as Latin-1, so no byte is lost.
std::wstring to_wide(const std::string& utf8);

// Code points to UTF-8.
std::string to_utf8(const std::wstring& wide);

}  // namespace terrain
