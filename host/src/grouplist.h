// How the drawing keeps an entity's data compactly: the type name as a
// number into one table of names, and the DXF groups packed into one block
// of bytes (a point is its three doubles, a layer name its characters), so
// that a 3DFACE or a polyline VERTEX costs its data and one allocation, not
// a string and a list of variants.
//
// The groups read back as `group` values (code and resval_t), exactly as
// they were stored: the packing keeps every value's kind and every bit.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosttypes.h"

namespace cadhost {

struct group {
  int code = 0;
  resval_t value;  // string (wide), real, integer or point, by kind_of_type(code)
};

// The name of an entity type (LINE, 3DFACE, VERTEX, ...). Each spelling is
// kept once for the life of the host; an entity holds its number.
class entitytype {
 public:
  entitytype() = default;
  entitytype(std::string_view name);
  entitytype(const std::string& name) : entitytype(std::string_view(name)) {}
  entitytype(const char* name) : entitytype(std::string_view(name)) {}

  const std::string& str() const;
  operator const std::string&() const { return str(); }
  bool empty() const { return id_ == 0; }

  bool operator==(const entitytype& o) const { return id_ == o.id_; }
  bool operator==(const std::string& s) const { return str() == s; }
  bool operator==(const char* s) const { return str() == s; }

 private:
  uint32_t id_ = 0;  // 0 is the empty name
};

inline std::string operator+(const std::string& a, const entitytype& b) { return a + b.str(); }
inline std::string operator+(const char* a, const entitytype& b) { return a + b.str(); }
inline std::string operator+(const entitytype& a, const std::string& b) { return a.str() + b; }
inline std::string operator+(const entitytype& a, const char* b) { return a.str() + b; }

// The groups of one entity in their order, packed. Each reads back as a
// `group`; iterating decodes one group at a time into the iterator.
class grouplist {
 public:
  grouplist() = default;
  grouplist(std::initializer_list<group> groups);
  grouplist(const std::vector<group>& groups);
  grouplist(const grouplist& o);
  grouplist(grouplist&& o) noexcept;
  grouplist& operator=(const grouplist& o);
  grouplist& operator=(grouplist&& o) noexcept;
  ~grouplist();

  class const_iterator {
   public:
    const group& operator*() const { return cur_; }
    const group* operator->() const { return &cur_; }
    const_iterator& operator++();
    bool operator==(const const_iterator& o) const { return at_ == o.at_; }

   private:
    friend class grouplist;
    const_iterator(const uint8_t* at, const uint8_t* end);
    const uint8_t* at_;
    const uint8_t* end_;
    const uint8_t* next_ = nullptr;
    group cur_;
  };
  const_iterator begin() const { return {data_, data_ + size_}; }
  const_iterator end() const { return {data_ + size_, data_ + size_}; }

  size_t size() const;  // number of groups
  bool empty() const { return size_ == 0; }
  size_t bytes() const { return size_; }  // packed size

  void push_back(const group& g);
  void push_front(const group& g);
  void clear() { size_ = 0; }
  void shrink_to_fit();

  // The first group of a code, or nothing.
  std::optional<group> find(int code) const;
  bool has(int code) const;
  // The text of the first group of a code as UTF-8, or nothing when there
  // is none or it holds no text.
  std::optional<std::string> text(int code) const;

  // Calls f(code, point) for each group that holds a point, in order,
  // without decoding the others.
  template <typename F>
  void each_point(F&& f) const {
    each_point_(
        [](void* fn, int code, const hostpoint& p) { (*static_cast<F*>(fn))(code, p); }, &f);
  }

  std::vector<group> to_vector() const;
  // Fills `out` with the groups, reusing its storage.
  void decode(std::vector<group>& out) const;

 private:
  void each_point_(void (*call)(void*, int, const hostpoint&), void* fn) const;
  void append(const group& g);  // packs g at the end, growing the block
  void reserve(size_t bytes);

  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;  // bytes used
  uint32_t cap_ = 0;   // bytes held
};

}  // namespace cadhost
