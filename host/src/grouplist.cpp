// Packing of entity groups and the table of entity type names.
//
// A packed group is a tag byte, the group code and the value:
//   tag  bits 0-2: the value's kind (below); bit 3: the code takes four
//        bytes (else two)
//   code int16 or int32
//   value  real: 8 bytes; integer: 4; point: 24; name: 16; none: nothing;
//          text: its length in characters (7 bits a byte, high bit: more
//          follows), then one byte a character when every character is
//          below 256, else four.
// Values are copied bytewise, so every double reads back bit for bit.
#include "grouplist.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <new>
#include <stdexcept>
#include <unordered_map>

namespace cadhost {

namespace {

enum kind : uint8_t { k_none, k_real, k_int, k_point, k_text8, k_text32, k_name };
constexpr uint8_t wide_code = 8;

// The names of entity types, each once; number 0 is "".
struct typetable {
  std::deque<std::string> names{std::string()};
  std::unordered_map<std::string_view, uint32_t> ids{{std::string_view(), 0}};
};

// Made on first use and kept to the end of the process, so that entities
// handled while other statics are torn down still read their type.
typetable& types() {
  static typetable* t = new typetable;
  return *t;
}

template <typename T>
T load(const uint8_t*& p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
  return v;
}

template <typename T>
void store(uint8_t*& p, const T& v) {
  std::memcpy(p, &v, sizeof v);
  p += sizeof v;
}

size_t length_bytes(size_t n) {
  size_t b = 1;
  while (n >= 0x80) {
    n >>= 7;
    ++b;
  }
  return b;
}

bool narrow_text(const std::wstring& s) {
  for (wchar_t c : s)
    if (static_cast<uint32_t>(c) > 0xFF) return false;
  return true;
}

size_t packed_size(const group& g) {
  size_t n = 1 + (g.code >= INT16_MIN && g.code <= INT16_MAX ? 2 : 4);
  switch (g.value.index()) {
    case 1: return n + sizeof(double);
    case 2: return n + sizeof(int32_t);
    case 3: return n + sizeof(hostpoint);
    case 4: {
      const std::wstring& s = std::get<std::wstring>(g.value);
      return n + length_bytes(s.size()) + s.size() * (narrow_text(s) ? 1 : sizeof(wchar_t));
    }
    case 5: return n + sizeof(hostname);
    default: return n;
  }
}

void pack(uint8_t* p, const group& g) {
  const bool wide = !(g.code >= INT16_MIN && g.code <= INT16_MAX);
  uint8_t k = k_none;
  switch (g.value.index()) {
    case 1: k = k_real; break;
    case 2: k = k_int; break;
    case 3: k = k_point; break;
    case 4: k = narrow_text(std::get<std::wstring>(g.value)) ? k_text8 : k_text32; break;
    case 5: k = k_name; break;
    default: break;
  }
  *p++ = static_cast<uint8_t>(k | (wide ? wide_code : 0));
  if (wide) store(p, static_cast<int32_t>(g.code));
  else store(p, static_cast<int16_t>(g.code));
  switch (k) {
    case k_real: store(p, std::get<double>(g.value)); break;
    case k_int: store(p, std::get<int32_t>(g.value)); break;
    case k_point: store(p, std::get<hostpoint>(g.value)); break;
    case k_name: store(p, std::get<hostname>(g.value)); break;
    case k_text8:
    case k_text32: {
      const std::wstring& s = std::get<std::wstring>(g.value);
      for (size_t n = s.size();; n >>= 7) {
        *p++ = static_cast<uint8_t>((n & 0x7F) | (n >= 0x80 ? 0x80 : 0));
        if (n < 0x80) break;
      }
      if (k == k_text8) {
        for (wchar_t c : s) *p++ = static_cast<uint8_t>(c);
      } else {
        std::memcpy(p, s.data(), s.size() * sizeof(wchar_t));
      }
      break;
    }
    default: break;
  }
}

// The code and kind of the group at p; p is left at its value.
struct header {
  int code;
  uint8_t kind;
};

header head(const uint8_t*& p) {
  const uint8_t tag = *p++;
  header h;
  h.kind = tag & 7;
  h.code = (tag & wide_code) ? load<int32_t>(p) : load<int16_t>(p);
  return h;
}

size_t text_length(const uint8_t*& p) {
  size_t n = 0;
  for (int shift = 0;; shift += 7) {
    const uint8_t b = *p++;
    n |= static_cast<size_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return n;
  }
}

// Past the value of a group of the given kind.
const uint8_t* skip(const uint8_t* p, uint8_t k) {
  switch (k) {
    case k_real: return p + sizeof(double);
    case k_int: return p + sizeof(int32_t);
    case k_point: return p + sizeof(hostpoint);
    case k_name: return p + sizeof(hostname);
    case k_text8: {
      const size_t n = text_length(p);
      return p + n;
    }
    case k_text32: {
      const size_t n = text_length(p);
      return p + n * sizeof(wchar_t);
    }
    default: return p;
  }
}

// Decodes the group at p into g, reusing g's text storage; answers the
// position after it.
const uint8_t* unpack(const uint8_t* p, group& g) {
  const header h = head(p);
  g.code = h.code;
  switch (h.kind) {
    case k_real: g.value = load<double>(p); break;
    case k_int: g.value = load<int32_t>(p); break;
    case k_point: g.value = load<hostpoint>(p); break;
    case k_name: g.value = load<hostname>(p); break;
    case k_text8:
    case k_text32: {
      const size_t n = text_length(p);
      std::wstring* s = std::get_if<std::wstring>(&g.value);
      if (!s) s = &g.value.emplace<std::wstring>();
      s->resize(n);
      if (h.kind == k_text8) {
        for (size_t i = 0; i < n; ++i) (*s)[i] = static_cast<wchar_t>(p[i]);
        p += n;
      } else {
        std::memcpy(s->data(), p, n * sizeof(wchar_t));
        p += n * sizeof(wchar_t);
      }
      break;
    }
    default: g.value = std::monostate{}; break;
  }
  return p;
}

}  // namespace

// ---- entitytype --------------------------------------------------------

entitytype::entitytype(std::string_view name) {
  typetable& t = types();
  auto it = t.ids.find(name);
  if (it != t.ids.end()) {
    id_ = it->second;
    return;
  }
  if (t.names.size() >= std::numeric_limits<uint32_t>::max()) throw std::length_error("entity types");
  t.names.emplace_back(name);
  id_ = static_cast<uint32_t>(t.names.size() - 1);
  t.ids.emplace(t.names.back(), id_);
}

const std::string& entitytype::str() const { return types().names[id_]; }

// ---- grouplist ---------------------------------------------------------

grouplist::grouplist(std::initializer_list<group> groups) {
  for (const group& g : groups) append(g);
  shrink_to_fit();
}

grouplist::grouplist(const std::vector<group>& groups) {
  size_t n = 0;
  for (const group& g : groups) n += packed_size(g);
  reserve(n);
  for (const group& g : groups) append(g);
}

grouplist::grouplist(const grouplist& o) {
  if (o.size_ == 0) return;
  reserve(o.size_);
  std::memcpy(data_, o.data_, o.size_);
  size_ = o.size_;
}

grouplist::grouplist(grouplist&& o) noexcept : data_(o.data_), size_(o.size_), cap_(o.cap_) {
  o.data_ = nullptr;
  o.size_ = o.cap_ = 0;
}

grouplist& grouplist::operator=(const grouplist& o) {
  if (this != &o) {
    grouplist copy(o);
    *this = std::move(copy);
  }
  return *this;
}

grouplist& grouplist::operator=(grouplist&& o) noexcept {
  if (this != &o) {
    std::free(data_);
    data_ = o.data_;
    size_ = o.size_;
    cap_ = o.cap_;
    o.data_ = nullptr;
    o.size_ = o.cap_ = 0;
  }
  return *this;
}

grouplist::~grouplist() { std::free(data_); }

void grouplist::reserve(size_t bytes) {
  if (bytes <= cap_) return;
  if (bytes > std::numeric_limits<uint32_t>::max()) throw std::length_error("entity groups");
  void* p = std::realloc(data_, bytes);
  if (!p) throw std::bad_alloc();
  data_ = static_cast<uint8_t*>(p);
  cap_ = static_cast<uint32_t>(bytes);
}

void grouplist::shrink_to_fit() {
  if (cap_ == size_) return;
  if (size_ == 0) {
    std::free(data_);
    data_ = nullptr;
    cap_ = 0;
    return;
  }
  if (void* p = std::realloc(data_, size_)) {
    data_ = static_cast<uint8_t*>(p);
    cap_ = size_;
  }
}

void grouplist::append(const group& g) {
  const size_t n = packed_size(g);
  if (size_ + n > cap_) reserve(std::max<size_t>(size_ + n, size_t{cap_} * 2));
  pack(data_ + size_, g);
  size_ += static_cast<uint32_t>(n);
}

void grouplist::push_back(const group& g) { append(g); }

void grouplist::push_front(const group& g) {
  const uint32_t old = size_;
  append(g);
  // The new group was packed at the end: turn it to the front.
  const size_t n = size_ - old;
  std::vector<uint8_t> moved(data_ + old, data_ + size_);
  std::memmove(data_ + n, data_, old);
  std::memcpy(data_, moved.data(), n);
}

size_t grouplist::size() const {
  size_t n = 0;
  for (const uint8_t* p = data_; p < data_ + size_; ++n) {
    const header h = head(p);
    p = skip(p, h.kind);
  }
  return n;
}

std::optional<group> grouplist::find(int code) const {
  for (const uint8_t* p = data_; p < data_ + size_;) {
    const uint8_t* at = p;
    const header h = head(p);
    if (h.code == code) {
      group g;
      unpack(at, g);
      return g;
    }
    p = skip(p, h.kind);
  }
  return std::nullopt;
}

bool grouplist::has(int code) const {
  for (const uint8_t* p = data_; p < data_ + size_;) {
    const header h = head(p);
    if (h.code == code) return true;
    p = skip(p, h.kind);
  }
  return false;
}

std::optional<std::string> grouplist::text(int code) const {
  for (const uint8_t* p = data_; p < data_ + size_;) {
    const header h = head(p);
    if (h.code != code) {
      p = skip(p, h.kind);
      continue;
    }
    if (h.kind == k_text8) {
      // Characters below 128 are their own UTF-8; others take the long way.
      const size_t n = text_length(p);
      bool ascii = true;
      for (size_t i = 0; i < n && ascii; ++i) ascii = p[i] < 0x80;
      if (ascii) return std::string(reinterpret_cast<const char*>(p), n);
    }
    if (h.kind != k_text8 && h.kind != k_text32) return std::nullopt;
    return narrow(std::get<std::wstring>(find(code)->value));
  }
  return std::nullopt;
}

void grouplist::each_point_(void (*call)(void*, int, const hostpoint&), void* fn) const {
  for (const uint8_t* p = data_; p < data_ + size_;) {
    const header h = head(p);
    if (h.kind == k_point) {
      const uint8_t* at = p;
      call(fn, h.code, load<hostpoint>(at));
    }
    p = skip(p, h.kind);
  }
}

std::vector<group> grouplist::to_vector() const {
  std::vector<group> out;
  decode(out);
  return out;
}

void grouplist::decode(std::vector<group>& out) const {
  size_t n = 0;
  for (const uint8_t* p = data_; p < data_ + size_; ++n) {
    if (n == out.size()) out.emplace_back();
    p = unpack(p, out[n]);
  }
  out.resize(n);
}

grouplist::const_iterator::const_iterator(const uint8_t* at, const uint8_t* end)
    : at_(at), end_(end) {
  if (at_ && at_ < end_) next_ = unpack(at_, cur_);
}

grouplist::const_iterator& grouplist::const_iterator::operator++() {
  at_ = next_;
  if (at_ < end_) next_ = unpack(at_, cur_);
  return *this;
}

}  // namespace cadhost
