/*
 * Holds the project's settings as text fields named by short keys, and reads and writes them as a
 * key=value file. A static table ties each key to its member of project_settings and to a buffer
 * capacity. Every value that is read goes through assign_setting, so it is cut to fit that
 * capacity. Writing builds one text of all nineteen lines and stores it either as-is (8-bit) or as
 * UTF-16LE with CR LF. Reading loads the whole file and chooses a decoding from its leading bytes
 * and the build's encoding. It then folds CR LF and applies the lines, changing only settings
 * whose keys are recognised.
 */
#include "settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "wide_text.h"
#include "output_file.h"

namespace terrain {

const std::vector<setting_field>& setting_fields() {
  using P = project_settings;
  // Built once on first call and returned by reference, so find_setting's pointers into it stay
  // valid for the program's life; a capacity of 16 holds at most 15 characters.
  static const std::vector<setting_field> fields = {
      {"dpoints", &P::dpoints, 512}, {"dfaults", &P::dfaults, 512}, {"dbndry", &P::dbndry, 512},
      {"ufaults", &P::ufaults, 16},  {"ubound", &P::ubound, 16},    {"dimfaults", &P::dimfaults, 16},
      {"uelev", &P::uelev, 16},      {"dcw", &P::dcw, 16},          {"diw", &P::diw, 16},
      {"dci", &P::dci, 16},          {"dii", &P::dii, 16},          {"dcln", &P::dcln, 32},
      {"diln", &P::diln, 32},        {"dcround", &P::dcround, 2},   {"dxi", &P::dxi, 16},
      {"dzi", &P::dzi, 16},          {"dbe", &P::dbe, 16},          {"dsk", &P::dsk, 2},
      {"dmln", &P::dmln, 32}};
  return fields;
}

const setting_field* find_setting(const std::string& key) {
  // Linear, case-sensitive exact match; an unknown or empty key gives nullptr.
  for (auto& f : setting_fields())
    if (key == f.key) return &f;
  return nullptr;
}

void assign_setting(project_settings& s, const setting_field& f, const std::string& value) {
  std::wstring w = to_wide(value);
  // Truncation counts wide characters from to_wide, not UTF-8 bytes: with capacity 16, a
  // 20-character value keeps its first 15.
  if (w.size() > f.capacity - 1) w.resize(f.capacity - 1);
  s.*f.field = to_utf8(w);
}

void set_defaults(project_settings& s) {
  // dpoints is left as it was; dfaults and dbndry are cleared to empty.
  s.dfaults = "";
  s.dbndry = "";
  s.ufaults = "0";
  s.ubound = "0";
  s.dimfaults = "3";
  s.uelev = "0";
  s.dcw = "0";
  s.diw = "0";
  s.dci = "1";
  s.dii = "5";
  s.dcln = "ZT_Regcontours";
  s.diln = "ZT_Indxcontours";
  s.dcround = "0";
  s.dxi = "1";
  s.dzi = "1";
  s.dbe = "0";
  s.dsk = "0";
  s.dmln = "ZT_Mesh";
}

std::string settings_text(const project_settings& s) {
  // The seven format strings of the writer, in turn.
  return "dpoints=" + s.dpoints + "\ndfaults=" + s.dfaults + "\ndbndry=" + s.dbndry + "\n" +
         "ufaults=" + s.ufaults + "\nubound=" + s.ubound + "\ndimfaults=" + s.dimfaults + "\n" +
         "uelev=" + s.uelev + "\n" +
         "dcw=" + s.dcw + "\ndiw=" + s.diw + "\ndci=" + s.dci + "\ndii=" + s.dii + "\n" +
         "dcln=" + s.dcln + "\ndiln=" + s.diln + "\ndxi=" + s.dxi + "\ndzi=" + s.dzi + "\n" +
         "dcround=" + s.dcround + "\n" +
         "dbe=" + s.dbe + "\ndsk=" + s.dsk + "\ndmln=" + s.dmln + "\n";
}

namespace {

void put16(std::string& out, uint32_t unit) {
  // Low byte first (little-endian); only the low 16 bits of unit are written.
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>((unit >> 8) & 0xFF));
}

// UTF-16LE with a byte-order mark; each line end written as CR LF, as a
// Unicode text-mode stream writes it.
std::string encode_utf16(const std::string& text) {
  std::string out = "\xFF\xFE";
  for (wchar_t wc : to_wide(text)) {
    uint32_t c = static_cast<uint32_t>(wc);
    // A CR unit goes out before every LF, so "\n" becomes CR LF.
    if (c == '\n') put16(out, '\r');
    // Code points above 0xFFFF become a surrogate pair: 0x1F600 gives c = 0xF600, high 0xD800 +
    // 0x3D = 0xD83D, low 0xDC00 + 0x200 = 0xDE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      put16(out, 0xD800 + (c >> 10));
      put16(out, 0xDC00 + (c & 0x3FF));
    } else {
      put16(out, c);
    }
  }
  return out;
}

std::wstring decode_utf16le(const std::string& b, size_t start) {
  std::wstring out;
  // Reads byte pairs from start; a trailing odd byte is ignored.
  for (size_t i = start; i + 1 < b.size(); i += 2) {
    uint32_t u = static_cast<unsigned char>(b[i]) | (static_cast<unsigned char>(b[i + 1]) << 8);
    // A high surrogate combines only with a following low surrogate; an unpaired surrogate is kept
    // as its own unit.
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < b.size()) {
      uint32_t lo =
          static_cast<unsigned char>(b[i + 2]) | (static_cast<unsigned char>(b[i + 3]) << 8);
      if (lo >= 0xDC00 && lo < 0xE000) {
        out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00)));
        i += 2;
        continue;
      }
    }
    out.push_back(static_cast<wchar_t>(u));
  }
  return out;
}

// Text mode: CR LF reads as one line end.
std::wstring text_mode(const std::wstring& w) {
  std::wstring out;
  out.reserve(w.size());
  for (size_t i = 0; i < w.size(); ++i) {
    // Only a CR directly followed by LF is dropped; a lone CR, or one at the very end, stays.
    if (w[i] == L'\r' && i + 1 < w.size() && w[i + 1] == L'\n') continue;
    out.push_back(w[i]);
  }
  return out;
}

}  // namespace

bool write_settings_file(const std::string& path, const project_settings& s, settings_encoding enc,
                       std::string* reason) {
  std::string text = settings_text(s);
  // The 8-bit encoding writes the UTF-8 text unchanged.
  std::string bytes = enc == settings_encoding::utf16 ? encode_utf16(text) : text;
  fileio::output_file f;
  // Short-circuits at the first failing step; reason is filled only on failure.
  if (f.open(path) && f.write(bytes) && f.commit()) return true;
  if (reason) *reason = f.reason();
  return false;
}

void apply_settings_text(const std::wstring& raw, project_settings& s,
                         std::vector<const setting_field*>* keys) {
  const std::wstring text = text_mode(raw);
  const size_t piece = 511;
  size_t pos = 0;
  while (pos < text.size()) {
    // One read of at most 511 characters, ending after a line feed.
    size_t end = pos;
    bool line_feed = false;
    // Stops just after an LF, or after 511 characters when no LF comes first.
    while (end < text.size() && end - pos < piece) {
      if (text[end++] == L'\n') {
        line_feed = true;
        break;
      }
    }
    std::wstring line = text.substr(pos, end - pos);
    // A last piece with no LF and under 511 characters is dropped, so a final line without a line
    // end is ignored. A 600-character line is applied as a 511-character piece and then an
    // 89-character piece.
    bool reached_end = !line_feed && end - pos < piece;  // the read ran into the end of the file
    pos = end;
    if (reached_end) break;
    if (line_feed) line.pop_back();
    // Splits at the last "=": "a=b=c" gives key "a=b", which matches no setting. A line without
    // "=" gets an empty key and is ignored.
    size_t eq = line.rfind(L'=');
    std::wstring key = eq == std::wstring::npos ? std::wstring() : line.substr(0, eq);
    std::wstring value = eq == std::wstring::npos ? line : line.substr(eq + 1);
    if (const setting_field* f = find_setting(to_utf8(key))) {
      assign_setting(s, *f, to_utf8(value));
      // A key repeated later overwrites its value, but keys records each field only at its first
      // line.
      if (keys && std::find(keys->begin(), keys->end(), f) == keys->end()) keys->push_back(f);
    }
  }
}

namespace {

// The whole file's bytes. `missing` when there is no file of that name;
// `unreadable`, with the system's reason, when it cannot be opened or read
// (no permission, a folder, a read error).
settings_read read_bytes(const std::string& path, std::string& bytes, std::string* reason) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  int error = f ? 0 : errno;
  // A missing file returns before bytes or reason are touched; other open errors fall through to
  // unreadable.
  if (error == ENOENT) return settings_read::missing;
  if (f) {
    char block[65536];
    // errno is cleared so that a read error reports the read's own errno, with EIO when none was
    // set.
    errno = 0;
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) bytes.append(block, n);
    if (std::ferror(f)) error = errno != 0 ? errno : EIO;
    std::fclose(f);
  }
  // A read error returns unreadable even though some bytes may have been collected.
  if (error == 0) return settings_read::read;
  if (reason) *reason = fileio::error_text(error);
  return settings_read::unreadable;
}

}  // namespace

settings_read read_settings_file(const std::string& path, project_settings& s, settings_encoding enc,
                                 std::vector<const setting_field*>* keys, std::string* reason) {
  std::string bytes;
  const settings_read got = read_bytes(path, bytes, reason);
  // For any result but read, the record is left unchanged.
  if (got != settings_read::read) return got;
  auto starts_with = [&](const char* mark) { return bytes.compare(0, std::strlen(mark), mark) == 0; };
  bool utf16_mark = starts_with("\xFF\xFE") || starts_with("\xFE\xFF");
  std::wstring text;
  if (enc == settings_encoding::bytes) {
    // The 8-bit build rejects either UTF-16 byte-order mark.
    if (utf16_mark) return settings_read::other_build;
    // 8-bit text: UTF-8, or single bytes where it is not UTF-8.
    text = to_wide(bytes);
  } else if (starts_with("\xFF\xFE")) {
    text = decode_utf16le(bytes, 2);
  } else if (starts_with("\xEF\xBB\xBF")) {
    // A UTF-8 byte-order mark is skipped before the 8-bit decoding.
    text = to_wide(bytes.substr(3));
  } else {
    // No mark: UTF-16 little-endian, whose text of keys always holds zero
    // bytes; without any it is 8-bit text.
    if (!bytes.empty() && bytes.find('\0') == std::string::npos) return settings_read::other_build;
    text = decode_utf16le(bytes, 0);
  }
  apply_settings_text(text, s, keys);
  return settings_read::read;
}

}  // namespace terrain
