// LISP queries of the suite's menus: the next free point number, the points
// with their names, and the installation folder from the registry.
#include <string>

#include "aced.h"
#include "node_select.h"
#include "win32.h"
#include "ztqxptx.h"

namespace ztqxptx {

namespace {

// Every ZTNODE insert of the drawing, without asking the user.
class all_the_inserts {
 public:
  all_the_inserts() {
    if (points::select_nodes<wchar_t>(L"X", ss_) == RTNORM) {
      selected_ = true;
      if (acedSSLength(ss_, &n_) != RTNORM || n_ < 0) n_ = 0;
    }
  }
  ~all_the_inserts() {
    if (selected_) acedSSFree(ss_);
  }
  all_the_inserts(const all_the_inserts&) = delete;
  all_the_inserts& operator=(const all_the_inserts&) = delete;

  int32_t size() const { return n_; }
  bool name(int32_t i, ads_name insert) const { return acedSSName(ss_, i, insert) == RTNORM; }

 private:
  ads_name ss_ = {0, 0};
  bool selected_ = false;
  int32_t n_ = 0;
};

// The text of the attribute that follows an insert; empty for an insert
// without attributes.
std::wstring first_attribute(const ads_name insert) {
  ads_name ent = {insert[0], insert[1]};
  points::rb_ptr attribute = points::next_attribute(ent);
  return attribute ? points::attribute_text<wchar_t>(attribute.get()) : std::wstring();
}

// getcrd's names: "ZT" and the first attribute's text, at most 32 characters.
constexpr size_t name_capacity = 32;

}  // namespace

int getnum() {
  double highest = 0.0;
  all_the_inserts inserts;
  for (int32_t i = 0; i < inserts.size(); ++i) {
    ads_name insert;
    if (!inserts.name(i, insert)) continue;
    int32_t number = points::leading_int<wchar_t>(first_attribute(insert));
    if (highest < number) highest = number;
  }
  acedRetReal(highest + 1.0);
  return RSRSLT;
}

int getcrd() {
  // The list alternates each insert's position (RT3DPOINT) and name (RTSTR).
  // The first item is made before anything is read, as the menus' error
  // handling expects; the list ends with the last name.
  points::rb_ptr head(acutNewRb(RT3DPOINT));
  if (!head) {
    acdbFail(L"Unable to allocate buffer\n");
    return RTERROR;
  }
  resbuf* point = head.get();  // the point item to fill next, once made
  resbuf* last = nullptr;      // the last name item of the list
  all_the_inserts inserts;
  for (int32_t i = 0; i < inserts.size(); ++i) {
    ads_name insert;
    if (!inserts.name(i, insert)) continue;
    points::rb_ptr data(acdbEntGet(insert));
    const resbuf* at = points::findgroup(data.get(), 10);
    if (!at) continue;  // no position, nothing to report

    std::wstring name = L"ZT" + first_attribute(insert);
    if (name.size() > name_capacity) name.resize(name_capacity);
    if (!point) {
      point = acutNewRb(RT3DPOINT);
      if (!point) {
        acdbFail(L"Unable to allocate buffer\n");
        return RTERROR;
      }
      last->rbnext = point;
    }
    point->set_point(at->rpoint());
    resbuf* item = acutNewRb(RTSTR);
    if (!item) {
      acdbFail(L"Unable to allocate buffer\n");
      return RTERROR;
    }
    item->set_str(name);
    point->rbnext = item;
    last = item;
    point = nullptr;
  }
  if (last) {
    acedRetList(head.get());
  } else {
    acedRetNil();  // no ZTNODE insert in the drawing
  }
  return RSRSLT;
}

int getreg() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\VornSoftware\\ZTvornPkg", 0, KEY_READ,
                    &key) != ERROR_SUCCESS) {
    MessageBoxW(nullptr, L"Could not open key", nullptr, MB_OK);
    return RSRSLT;
  }
  // The value is read into a buffer of 255 bytes of 2-byte characters: 126
  // characters and the terminator. wchar_t is 4 bytes here, so the size
  // passed counts those same 127 units in this platform's bytes.
  wchar_t value[128] = {};
  DWORD size = 127 * sizeof(wchar_t);
  LONG read = RegQueryValueExW(key, L"Install_Dir", nullptr, nullptr,
                               reinterpret_cast<LPBYTE>(value), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS) {
    MessageBoxW(nullptr, L"Could not get value", nullptr, MB_OK);
    return RSRSLT;
  }
  value[127] = L'\0';
  acedRetStr(value);
  return RSRSLT;
}

}  // namespace ztqxptx
