/*
 * Converts text between UTF-8 and wide strings holding one code point per wchar_t. to_wide reads
 * each sequence from its lead byte; a malformed or cut-off sequence gives up only its lead byte,
 * taken as that byte's own value. to_utf8 writes each code point as a lead byte and up to three
 * continuation bytes.
 */
#include "wide_text.h"

#include <cstdint>

namespace terrain {

namespace {

// Length of the sequence a lead byte starts (1 for ASCII, 0 for a byte that
// cannot lead one) and the payload bits it carries.
int sequence_length(unsigned char lead, std::uint32_t& bits) {
  if (lead < 0x80) return bits = lead, 1;
  // For example, lead 0xC3 gives length 2 and bits 0x03; with next byte 0xA9 the loop makes (0x03
  // << 6) | 0x29 = 0xE9.
  if ((lead & 0xE0) == 0xC0) return bits = lead & 0x1Fu, 2;
  if ((lead & 0xF0) == 0xE0) return bits = lead & 0x0Fu, 3;
  if ((lead & 0xF8) == 0xF0) return bits = lead & 0x07u, 4;
  return 0;
}

}  // namespace

std::wstring to_wide(const std::string& utf8) {
  std::wstring wide;
  wide.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    std::uint32_t code = 0;
    const int length = sequence_length(lead, code);
    // A sequence running past the end of the string is not whole.
    bool whole = length > 0 && at + std::size_t(length) <= utf8.size();
    for (int k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[at + std::size_t(k)]);
      whole = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3Fu);
    }
    if (!whole) {
      wide.push_back(static_cast<wchar_t>(lead));
      // Only the lead byte is used up, so the bytes after it are decoded afresh.
      ++at;
    } else {
      wide.push_back(static_cast<wchar_t>(code));
      at += std::size_t(length);
    }
  }
  return wide;
}

std::string to_utf8(const std::wstring& wide) {
  std::string utf8;
  utf8.reserve(wide.size());
  auto put = [&utf8](std::uint32_t byte) { utf8.push_back(static_cast<char>(byte)); };
  for (wchar_t w : wide) {
    const auto code = static_cast<std::uint32_t>(w);
    if (code < 0x80) {
      put(code);
      continue;
    }
    // Continuation bytes after the lead, six bits each.
    const int more = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    const std::uint32_t lead_mark[] = {0, 0xC0, 0xE0, 0xF0};
    // For 0xE9, more is 1: lead 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29 = 0xA9.
    put(lead_mark[more] | (code >> (6 * more)));
    for (int k = more - 1; k >= 0; --k) put(0x80 | ((code >> (6 * k)) & 0x3F));
  }
  return utf8;
}

}  // namespace terrain
