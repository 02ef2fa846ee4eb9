#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/object.h"

namespace eng {

// A multicast event: press listeners of a button, value listeners of a toggle, and the game's static
// notifications. Listeners run in the order they were added. Adding or removing listeners while the
// event is being raised is safe: removed ones are not called again, added ones wait for the next
// Invoke. A listener bound to an owner (a component or object) is skipped and dropped once the owner
// is destroyed, so a forgotten unsubscribe cannot call into a dead component.
template <typename... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = uint64_t;

  ListenerId AddListener(Listener listener) { return Add(std::move(listener), WeakLifetime{}, false); }
  ListenerId AddListener(const Object& owner, Listener listener) {
    return Add(std::move(listener), owner.Lifetime(), true);
  }
  void RemoveListener(ListenerId id) {
    for (auto& e : entries_) {
      if (e.id == id) e.removed = true;
    }
    Compact();
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e.removed = true;
    Compact();
  }
  size_t ListenerCount() const {
    size_t n = 0;
    for (const auto& e : entries_) {
      if (!e.removed && !(e.bound && e.owner.expired())) ++n;
    }
    return n;
  }
  bool HasListeners() const { return ListenerCount() > 0; }

  void Invoke(Args... args) {
    ++depth_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      if (entries_[i].removed) continue;
      if (entries_[i].bound && entries_[i].owner.expired()) {
        entries_[i].removed = true;
        continue;
      }
      // Copy: the listener may remove itself (and the vector may grow) while it runs.
      Listener call = entries_[i].listener;
      call(args...);
    }
    --depth_;
    Compact();
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
    WeakLifetime owner;
    bool bound;
    bool removed;
  };
  ListenerId Add(Listener listener, WeakLifetime owner, bool bound) {
    entries_.push_back(Entry{++nextId_, std::move(listener), std::move(owner), bound, false});
    return nextId_;
  }
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }

  std::vector<Entry> entries_;
  ListenerId nextId_ = 0;
  int depth_ = 0;
};

}  // namespace eng
