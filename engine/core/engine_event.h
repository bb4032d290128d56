// Notifications the engine raises (active scene changed, focus, pause) to listeners added in code.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// Listeners run in the order they were added; those added or removed while it is raised take effect from
// the next time. A listener added with an owner is skipped, and dropped, once the owner is destroyed.
template <class... Args>
class EngineEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint64_t;

  ListenerId AddListener(Listener listener) { return Add(std::move(listener), nullptr); }
  ListenerId AddListener(Object& owner, Listener listener) { return Add(std::move(listener), &owner); }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }

  void Invoke(Args... args) {
    const std::vector<Entry> current = listeners_;
    for (const Entry& e : current) {
      if (e.owned && !e.owner) {
        RemoveListener(e.id);
        continue;
      }
      if (e.listener) e.listener(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
    Ref<Object> owner;
    bool owned;
  };

  ListenerId Add(Listener listener, Object* owner) {
    listeners_.push_back({++lastId_, std::move(listener), Ref<Object>(owner), owner != nullptr});
    return lastId_;
  }

  std::vector<Entry> listeners_;
  ListenerId lastId_ = 0;
};

}  // namespace engine
