// resbuf values, type kinds and the text conversions of the 8-bit twins.
#include "hosttypes.h"

#include <cwchar>

namespace {
// What rpoint answers for a value that is not a point. Being static, the pointer stays valid.
const double zeropoint[3] = {0, 0, 0};
}

// A double as it is, an int32 widened to double, anything else 0.
double resbuf::rreal() const {
  if (auto p = std::get_if<double>(&resval)) return *p;
  if (auto p = std::get_if<int32_t>(&resval)) return *p;
  return 0;
}

int32_t resbuf::rint() const {
  if (auto p = std::get_if<int32_t>(&resval)) return *p;
  // The cast truncates toward zero, so 2.9 gives 2 and -2.9 gives -2.
  if (auto p = std::get_if<double>(&resval)) return static_cast<int32_t>(*p);
  return 0;
}

const double* resbuf::rpoint() const {
  // Points into the resbuf's own point, so the pointer is valid only while resval holds that
  // point.
  if (auto p = std::get_if<hostpoint>(&resval)) return p->data();
  return zeropoint;
}

std::wstring resbuf::wstr() const {
  if (auto p = std::get_if<std::wstring>(&resval)) return *p;
  return {};
}

// Goes through wstr, so a value that is not a string gives "".
std::string resbuf::str() const { return narrow(wstr()); }

void resbuf::set_str(const std::string& s) { resval = widen(s); }

// Copies both halves only for a hostname; otherwise out is left as it was and the answer is false.
bool resbuf::rname(int64_t out[2]) const {
  if (auto p = std::get_if<hostname>(&resval)) {
    out[0] = (*p)[0];
    out[1] = (*p)[1];
    return true;
  }
  return false;
}

// The RT type codes are matched first, then DXF group code ranges. For example, 10 gives point, 40
// real, 70 integer and 1001 string. Codes in the gaps, such as 150 to 159 or 240 to 269, give
// none.
valuekind kind_of_type(int t) {
  switch (t) {
    case RTREAL:
    case RTANG:
      return valuekind::real;
    case RTPOINT:
    case RT3DPOINT:
      return valuekind::point;
    case RTSHORT:
    case RTLONG:
    case RTORINT:
      return valuekind::integer;
    case RTSTR:
    case RTDXF0:
      return valuekind::string;
    case RTENAME:
    case RTPICKS:
      return valuekind::name;
    case RTNONE:
    case RTVOID:
    case RTLB:
    case RTLE:
    case RTDOTE:
    case RTNIL:
    case RTT:
      return valuekind::none;
    default:
      break;
  }
  // DXF group codes.
  if (t == -1 || t == -2) return valuekind::name;
  if (t == -3) return valuekind::none;
  if (t == -4) return valuekind::string;
  if (t >= 0 && t <= 9) return valuekind::string;
  if (t >= 10 && t <= 18) return valuekind::point;
  if (t >= 19 && t <= 59) return valuekind::real;
  if (t >= 60 && t <= 99) return valuekind::integer;
  if (t >= 100 && t <= 109) return valuekind::string;
  if (t >= 110 && t <= 112) return valuekind::point;
  if (t >= 113 && t <= 149) return valuekind::real;
  if (t >= 160 && t <= 179) return valuekind::integer;
  if (t == 210) return valuekind::point;
  if (t >= 211 && t <= 239) return valuekind::real;
  if (t >= 270 && t <= 299) return valuekind::integer;
  if (t >= 300 && t <= 369) return valuekind::string;
  if (t >= 370 && t <= 389) return valuekind::integer;
  if (t >= 390 && t <= 399) return valuekind::string;
  if (t >= 400 && t <= 409) return valuekind::integer;
  if (t >= 410 && t <= 419) return valuekind::string;
  if (t >= 420 && t <= 429) return valuekind::integer;
  if (t >= 430 && t <= 439) return valuekind::string;
  if (t >= 440 && t <= 459) return valuekind::integer;
  if (t >= 460 && t <= 469) return valuekind::real;
  if (t >= 470 && t <= 481) return valuekind::string;
  if (t == 999) return valuekind::string;
  if (t >= 1000 && t <= 1009) return valuekind::string;
  if (t >= 1010 && t <= 1013) return valuekind::point;
  if (t >= 1040 && t <= 1042) return valuekind::real;
  if (t >= 1060 && t <= 1071) return valuekind::integer;
  return valuekind::none;
}

std::wstring widen(const std::string& s) {
  std::wstring out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      // Not UTF-8: take the byte as Latin-1, so nothing is lost.
      out.push_back(static_cast<wchar_t>(c));
      ++i;
      continue;
    }
    // A sequence that runs past the end of the string counts as bad.
    bool ok = i + len <= s.size();
    for (size_t k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the lead byte is taken as Latin-1. Each following byte is decoded on its own, and
    // continuation bytes match no lead pattern, so they become Latin-1 too.
    if (!ok) {
      out.push_back(static_cast<wchar_t>(c));
      ++i;
      continue;
    }
    out.push_back(static_cast<wchar_t>(cp));
    i += len;
  }
  return out;
}

// Encodes each wide character as one to four UTF-8 bytes by range, so L'\xE9' becomes C3 A9. A
// byte that widen took as Latin-1 therefore comes back as its UTF-8 form, not as the original
// byte.
std::string narrow(const std::wstring& w) {
  std::string out;
  out.reserve(w.size());
  for (wchar_t wc : w) {
    uint32_t cp = static_cast<uint32_t>(wc);
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Uses the same alternating type and value layout as host_command, building a resbuf chain in
// order up to RTNONE or n. Kinds of none, such as RTLB, take no value slot. On any bad slot the
// partial chain is deleted and nullptr returned. Empty input also gives nullptr, and the caller
// owns a non-null result.
resbuf* host_buildlist(const buildarg* args, size_t n) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  auto fail = [&]() -> resbuf* {
    while (head) {
      resbuf* next = head->rbnext;
      delete head;
      head = next;
    }
    return nullptr;
  };
  size_t i = 0;
  while (i < n) {
    // A type slot that does not hold an int fails the whole list.
    if (!args[i].is_int) return fail();
    int type = std::get<int32_t>(args[i].v);
    ++i;
    if (type == RTNONE) break;
    auto* rb = new resbuf;
    rb->restype = type;
    valuekind k = kind_of_type(type);
    if (k != valuekind::none) {
      if (i >= n) {
        delete rb;
        return fail();
      }
      const resval_t& v = args[i].v;
      ++i;
      bool ok = true;
      switch (k) {
        case valuekind::real:
          // A real code takes an integer as a double, so 3 becomes 3.0; an integer code does not
          // take a double.
          if (auto d = std::get_if<double>(&v)) rb->resval = *d;
          else if (auto whole = std::get_if<int32_t>(&v)) rb->resval = double(*whole);
          else ok = false;
          break;
        case valuekind::integer:
          if (auto d = std::get_if<int32_t>(&v)) rb->resval = *d;
          else ok = false;
          break;
        case valuekind::point:
        case valuekind::string:
        case valuekind::name:
          // The value is copied first and its alternative checked after; on a mismatch rb is
          // deleted along with the chain.
          rb->resval = v;
          ok = (k == valuekind::point && std::holds_alternative<hostpoint>(v)) ||
               (k == valuekind::string && std::holds_alternative<std::wstring>(v)) ||
               (k == valuekind::name && std::holds_alternative<hostname>(v));
          break;
        case valuekind::none:
          break;
      }
      if (!ok) {
        delete rb;
        return fail();
      }
    }
    // Linking at the tail keeps the resbufs in argument order.
    if (tail) tail->rbnext = rb;
    else head = rb;
    tail = rb;
  }
  return head;
}
