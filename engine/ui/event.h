// Widget events with listeners from scene data and code.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/data/fields.h"
#include "engine/core/object.h"

namespace engine {

namespace ui_event_detail {
template <class... Args> struct SingleArgument {
  static constexpr ValueKind kind = ValueKind::None;
};
template <class A> struct SingleArgument<A> {
  using D = std::remove_cvref_t<A>;
  static constexpr ValueKind kind = std::is_same_v<D, bool>           ? ValueKind::Bool
                                    : std::is_same_v<D, std::int32_t> ? ValueKind::Int
                                    : std::is_same_v<D, float>        ? ValueKind::Float
                                    : std::is_same_v<D, std::string>  ? ValueKind::String
                                                                      : ValueKind::None;
};
}  // namespace ui_event_detail

// The event of a widget (a button's click, a toggle's change): listeners set in scene data run first, then
// the ones added in code, in the order they were added. A listener added with an owner is skipped and
// dropped once the owner is destroyed.
template <class... Args> class UiEvent final : public EventSlot {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint64_t;

  UiEvent() = default;
  // A copied widget starts without the original's code listeners; scene-data listeners are copied separately.
  UiEvent(const UiEvent&) : UiEvent() {}
  UiEvent& operator=(const UiEvent&) { return *this; }
  // Moving (a list of events growing) keeps every listener.
  UiEvent(UiEvent&& other) noexcept
      : persistent_(std::move(other.persistent_)), listeners_(std::move(other.listeners_)), lastId_(other.lastId_) {}
  UiEvent& operator=(UiEvent&& other) noexcept {
    persistent_ = std::move(other.persistent_);
    listeners_ = std::move(other.listeners_);
    lastId_ = other.lastId_;
    return *this;
  }
  // A listener may destroy the event's owner (and so the event) while it runs: the call then stops.
  ~UiEvent() override {
    for (InvokeFrame* f = invoking_; f; f = f->outer) f->destroyed = true;
  }

  ListenerId AddListener(Listener listener) { return Add(std::move(listener), Ref<Object>(), false); }
  ListenerId AddListener(Object& owner, Listener listener) { return Add(std::move(listener), Ref<Object>(&owner), true); }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  // Removes the listeners added in code; the scene's own stay, as they are part of the scene.
  void RemoveAllListeners() { listeners_.clear(); }
  int GetListenerCount() const { return static_cast<int>(listeners_.size()); }
  int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }

  void Invoke(Args... args) {
    InvokeFrame frame{false, invoking_};
    invoking_ = &frame;
    OperationArg eventArgument = ToArgument(args...);
    auto persistent = persistent_;
    for (const PersistentCall& call : persistent) {
      if (call.target.IsAlive() && call.invoke) call.invoke(eventArgument);
      if (frame.destroyed) return;
    }
    std::vector<Entry> current = listeners_;
    for (const Entry& e : current) {
      if (e.owned && !e.owner.IsAlive()) {
        RemoveListener(e.id);
        continue;
      }
      e.listener(args...);
      if (frame.destroyed) return;
    }
    invoking_ = frame.outer;
  }

  ValueKind ArgumentKind() const override { return ui_event_detail::SingleArgument<Args...>::kind; }
  void AddPersistentCall(PersistentCall call) override { persistent_.push_back(std::move(call)); }
  const std::vector<PersistentCall>& PersistentCalls() const override { return persistent_; }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
    Ref<Object> owner;
    bool owned;
  };

  ListenerId Add(Listener listener, Ref<Object> owner, bool owned) {
    ListenerId id = ++lastId_;
    listeners_.push_back({id, std::move(listener), std::move(owner), owned});
    return id;
  }

  static OperationArg ToArgument() { return {}; }
  template <class A> static OperationArg ToArgument(const A& a) {
    if constexpr (ui_event_detail::SingleArgument<A>::kind != ValueKind::None) {
      return OperationArg(std::remove_cvref_t<A>(a));
    } else {
      return {};
    }
  }
  template <class A, class B, class... Rest> static OperationArg ToArgument(const A&, const B&, const Rest&...) {
    return {};
  }

  struct InvokeFrame {
    bool destroyed;
    InvokeFrame* outer;
  };

  std::vector<PersistentCall> persistent_;
  std::vector<Entry> listeners_;
  ListenerId lastId_ = 0;
  InvokeFrame* invoking_ = nullptr;
};

}  // namespace engine
