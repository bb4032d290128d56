#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/data/fields.h"
#include "engine/core/object.h"

// Names one run-time listener of an event, for RemoveListener. Every AddListener call returns a new one.
class ListenerToken {
 public:
  ListenerToken() = default;
  explicit operator bool() const { return id_ != 0; }
  friend bool operator==(const ListenerToken&, const ListenerToken&) = default;

 private:
  template <class...>
  friend class CustomEvent;
  explicit ListenerToken(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

namespace detail_event {
// The kind of an event's single basic argument, handed to scene-data listeners; None otherwise.
template <class... T>
struct KindOf {
  static constexpr engine::ValueKind value = engine::ValueKind::None;
};
template <class T>
struct KindOf<T> {
  using D = std::remove_cvref_t<T>;
  static constexpr engine::ValueKind value = std::same_as<D, bool>           ? engine::ValueKind::Bool
                                             : std::same_as<D, std::int32_t> ? engine::ValueKind::Int
                                             : std::same_as<D, float>        ? engine::ValueKind::Float
                                             : std::same_as<D, std::string>  ? engine::ValueKind::String
                                                                             : engine::ValueKind::None;
};
}  // namespace detail_event

// A typed event with zero to four arguments, a field of its publisher.
//
// Listeners are std::function values, which cannot be compared, so identity is explicit:
// - AddListener(owner, &Owner::Method): identity is the pair (owner, method). The same pair added twice
//   runs twice, and RemoveListener(owner, &Owner::Method) removes every copy.
// - AddListener(owner, callable) and AddListener(callable): identity is the returned token;
//   RemoveListener(token) removes that one listener.
// A listener with an owner is skipped, and dropped, once the owner is destroyed, so a static event never
// calls into a dead component. A listener without owner lives until removed (static code, tests).
//
// Listeners may also be set in scene data (persistent calls, through the engine's EventSlot); they run
// before the run-time listeners, and RemoveAllListeners leaves them.
//
// Invoke calls the listeners present when it starts, in the order they were added, synchronously;
// listeners added or removed meanwhile take effect from the next Invoke, except that a listener whose
// owner was destroyed meanwhile is skipped. Main thread only.
template <class... A>
class CustomEvent : public engine::EventSlot {
  static_assert(sizeof...(A) <= 4, "events carry at most four arguments");

  template <class T>
  using Param = std::conditional_t<std::is_reference_v<T>, T, const T&>;

 public:
  using Listener = std::function<void(A...)>;

  // constexpr, so static events are constant-initialised and usable from any static initialiser.
  constexpr CustomEvent() = default;
  CustomEvent(const CustomEvent&) = delete;
  CustomEvent& operator=(const CustomEvent&) = delete;

  ListenerToken AddListener(Listener listener) { return Add(nullptr, std::move(listener), {}); }

  ListenerToken AddListener(engine::Object& owner, Listener listener) { return Add(&owner, std::move(listener), {}); }

  // `owner` may be of a class derived from the one declaring `method`.
  template <class O, class C, class... P>
    requires std::derived_from<O, C> && std::derived_from<O, engine::Object> &&
             std::invocable<void (C::*)(P...), C*, A...>
  ListenerToken AddListener(O* owner, void (C::*method)(P...)) {
    C* target = owner;
    return Add(owner, [target, method](A... args) { (target->*method)(std::forward<A>(args)...); },
               MethodKey::Of(owner, method));
  }

  void RemoveListener(ListenerToken token) {
    std::erase_if(listeners_, [&](const auto& l) { return l->token == token; });
  }

  template <class O, class C, class... P>
    requires std::derived_from<O, C> && std::derived_from<O, engine::Object>
  void RemoveListener(O* owner, void (C::*method)(P...)) {
    const MethodKey key = MethodKey::Of(owner, method);
    std::erase_if(listeners_, [&](const auto& l) { return l->key == key; });
  }

  void RemoveAllListeners() { listeners_.clear(); }

  void Invoke(Param<A>... args) {
    if (!persistent_.empty()) InvokePersistent(args...);
    DropDead();
    if (listeners_.empty()) return;
    // The snapshot keeps every entry alive even if a listener destroys the publisher and this event.
    const auto snapshot = listeners_;
    for (const auto& l : snapshot) {
      if (l->bound && !l->owner.IsAlive()) continue;
      l->call(args...);
    }
  }

  // Run-time listeners whose owner (if any) still lives.
  std::size_t ListenerCount() const {
    return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                  [](const auto& l) { return !l->bound || l->owner.IsAlive(); }));
  }

  // Scene data's side.
  engine::ValueKind ArgumentKind() const override { return Kind(); }
  void AddPersistentCall(engine::PersistentCall call) override { persistent_.push_back(std::move(call)); }
  const std::vector<engine::PersistentCall>& PersistentCalls() const override { return persistent_; }

 private:
  static constexpr engine::ValueKind Kind() { return detail_event::KindOf<A...>::value; }

  // (owner address, member-function pointer bytes, its type) identifies a member-function listener.
  struct MethodKey {
    const void* owner = nullptr;
    const std::type_info* type = nullptr;
    unsigned char bytes[2 * sizeof(void*)] = {};

    template <class O, class M>
    static MethodKey Of(O* owner, M method) {
      static_assert(sizeof(M) <= sizeof(bytes));
      MethodKey key;
      key.owner = static_cast<const engine::Object*>(owner);
      key.type = &typeid(M);
      std::memcpy(key.bytes, &method, sizeof(M));
      return key;
    }
    friend bool operator==(const MethodKey& a, const MethodKey& b) {
      return a.owner == b.owner && a.type && b.type && *a.type == *b.type &&
             std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
    }
  };

  struct Entry {
    ListenerToken token;
    MethodKey key;
    bool bound = false;
    engine::Ref<engine::Object> owner;
    Listener call;
  };

  ListenerToken Add(engine::Object* owner, Listener listener, MethodKey key) {
    if (!listener) return {};
    DropDead();
    auto entry = std::make_shared<Entry>();
    entry->token = ListenerToken(++lastToken_);
    entry->key = key;
    entry->bound = owner != nullptr;
    if (owner) entry->owner = engine::Ref<engine::Object>(owner);
    entry->call = std::move(listener);
    listeners_.push_back(entry);
    return entry->token;
  }

  void DropDead() {
    std::erase_if(listeners_, [](const auto& l) { return l->bound && !l->owner.IsAlive(); });
  }

  void InvokePersistent(Param<A>... args) {
    engine::OperationArg argument;
    if constexpr (Kind() != engine::ValueKind::None) argument = (std::remove_cvref_t<A>(args), ...);
    const auto calls = persistent_;
    for (const auto& call : calls) {
      if (call.invoke && call.target) call.invoke(argument);
    }
  }

  std::vector<std::shared_ptr<Entry>> listeners_;
  std::vector<engine::PersistentCall> persistent_;
  std::uint64_t lastToken_ = 0;
};

// The headset code's family of the same shape.
template <class... A>
using CustomVrEvent = CustomEvent<A...>;
