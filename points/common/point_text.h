// Text forms shared by the point files: fixed-point numbers and the 8-bit
// text of a wide description. Pure: nothing here calls the host.
#pragma once

#include <string>
#include <string_view>

namespace points {

// A real in fixed-point notation with `decimals` digits after the point,
// exactly as printf's "%.<decimals>f" writes it in the "C" locale ("%lf" is
// decimals 6), whatever locale the host process runs in.
std::string fixed(double value, int decimals = 6);

// The 8-bit form of text for the point files and file names: UTF-8, as the
// host converts its wide text. 8-bit text is already in that form.
std::string utf8(std::wstring_view text);
inline std::string utf8(std::string_view text) { return std::string(text); }

}  // namespace points
