// Pieces both terrain bindings need around their host family's calls: the
// actions bound to dialog tiles, found again by the one callback each family
// registers, and joining resbuf lists built link by link.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>

#include "dialog_checks.h"
#include "hosttypes.h"

namespace terrain {

// The actions bound to the tiles of the running dialogs.
class dialog_actions {
 public:
  void bind(void* dialog, const std::string& key, dialog_action act) {
    actions_[{dialog, key}] = std::move(act);
  }
  // Runs the action bound to the packet's tile, if any.
  void run(const dialog_packet& packet) {
    auto it = actions_.find({packet.dialog, packet.key});
    if (it == actions_.end()) return;
    dialog_action act = it->second;  // the action may rebind its tile
    act(packet);
  }
  // Drops the actions of a dialog that has ended.
  void forget(void* dialog) {
    for (auto it = actions_.begin(); it != actions_.end();)
      it = it->first.first == dialog ? actions_.erase(it) : std::next(it);
  }

 private:
  std::map<std::pair<void*, std::string>, dialog_action> actions_;
};

// Joins the lists make(0) .. make(n - 1) into one chain. When one cannot be
// made, what was built is released with `release` and the answer is null.
template <class Make, class Release>
resbuf* join_lists(std::size_t n, Make make, Release release) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (std::size_t i = 0; i < n; ++i) {
    resbuf* part = make(i);
    if (!part) {
      release(head);
      return nullptr;
    }
    if (tail) tail->rbnext = part;
    else head = part;
    tail = part;
    while (tail->rbnext) tail = tail->rbnext;
  }
  return head;
}

}  // namespace terrain
