// Routines: coroutines owned by a component, resumed by the frame.
#pragma once

#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class Routine;

// Anything with `bool IsDone() const` can be awaited in a routine; it is checked once per frame.
template <class T>
concept Pollable = requires(const T& t) {
  { t.IsDone() } -> std::convertible_to<bool>;
};

namespace detail {

enum class WaitKind : unsigned char { None, Frame, GameTime, RealTime, Poll, EndOfFrame };

// One started routine: its coroutine stack, its owner and what it waits for.
struct RoutineTask {
  Component* owner = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;
  bool running = true;
  bool executing = false;
  WaitKind wait = WaitKind::None;
  int parkFrame = 0;
  int targetFrame = 0;
  double targetTime = 0;
  std::size_t ownerIndex = 0;
  bool (*check)(const void*) = nullptr;
  const void* polled = nullptr;
  std::shared_ptr<const void> keepAlive;
  std::function<bool()> predicate;

  bool Ready() const { return predicate ? predicate() : check(polled); }
};

void ParkFrames(RoutineTask& task, int frames);
void ParkTime(RoutineTask& task, double seconds, bool realtime);
void ParkEndOfFrame(RoutineTask& task);
void ParkPoll(RoutineTask& task);

struct RoutinePromise;
using RoutineCoroutine = std::coroutine_handle<RoutinePromise>;

}  // namespace detail

// Waits: seconds of game time (scaled), seconds of real time, one frame, N frames (resumes in the
// Nth next frame; N <= 0 goes on at once), the end of this frame, a condition.
struct Seconds {
  explicit Seconds(float s) : seconds(s) {}
  float seconds;
};
struct SecondsRealtime {
  explicit SecondsRealtime(float s) : seconds(s) {}
  float seconds;
};
struct NextFrame {};
struct Frames {
  explicit Frames(int n) : count(n) {}
  int count;
};
struct EndOfFrame {};
// GCC 12 destroys a closure written inside a co_await expression twice when the closure owns
// anything (a shared pointer, a string, a handle), in the routine's run and at its teardown alike.
// A condition that owns state is therefore named before the wait; one that holds only pointers,
// numbers or references may be written in place.
struct Until {
  template <class F>
    requires std::is_invocable_r_v<bool, F&> &&
             (std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>)
  explicit Until(F&& p) : predicate(std::forward<F>(p)) {}
  template <class F>
    requires(!std::is_lvalue_reference_v<F> && !std::is_trivially_destructible_v<std::remove_cvref_t<F>>)
  Until(F&&) = delete;
  std::function<bool()> predicate;
};

// A started routine; it stays running until it ends or is stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const { return task_ && task_->running; }

 private:
  friend class Component;
  friend struct detail::RoutinePromise;
  explicit RoutineHandle(std::shared_ptr<detail::RoutineTask> task) : task_(std::move(task)) {}
  std::shared_ptr<detail::RoutineTask> task_;
};

// The return type of a routine: `engine::Routine Foo::Loop(std::string url) { co_await engine::Seconds(5); }`.
// Coroutine functions take their arguments by value. Nothing runs until it is started or awaited.
class Routine {
 public:
  using promise_type = detail::RoutinePromise;

  Routine() = default;
  explicit Routine(detail::RoutineCoroutine handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  detail::RoutineCoroutine Release() { return std::exchange(handle_, nullptr); }
  detail::RoutineCoroutine handle() const { return handle_; }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  detail::RoutineCoroutine handle_;
};

namespace detail {

struct FrameAwaiter {
  int frames;
  bool await_ready() const noexcept { return frames <= 0; }
  void await_suspend(RoutineCoroutine h) const;
  void await_resume() const noexcept {}
};

struct TimeAwaiter {
  double seconds;
  bool realtime;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineCoroutine h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineCoroutine h) const;
  void await_resume() const noexcept {}
};

struct PollAwaiter {
  bool (*check)(const void*) = nullptr;
  const void* polled = nullptr;
  std::shared_ptr<const void> keepAlive;
  std::function<bool()> predicate;

  bool await_ready() const { return predicate ? predicate() : check(polled); }
  void await_suspend(RoutineCoroutine h);
  void await_resume() const noexcept {}
};

// A nested routine runs inline; its parent goes on when it completes.
struct NestedAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.valid(); }
  std::coroutine_handle<> await_suspend(RoutineCoroutine parent);
  void await_resume() const noexcept {}
};

template <class T>
bool CheckDone(const void* object) {
  return static_cast<const T*>(object)->IsDone();
}

struct RoutinePromise {
  RoutineTask* task = nullptr;
  std::coroutine_handle<> parent;

  Routine get_return_object() { return Routine(RoutineCoroutine::from_promise(*this)); }
  std::suspend_always initial_suspend() const noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(RoutineCoroutine h) const noexcept;
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  void unhandled_exception();

  FrameAwaiter await_transform(NextFrame) const { return {1}; }
  FrameAwaiter await_transform(Frames f) const { return {f.count}; }
  TimeAwaiter await_transform(Seconds s) const { return {s.seconds, false}; }
  TimeAwaiter await_transform(SecondsRealtime s) const { return {s.seconds, true}; }
  EndOfFrameAwaiter await_transform(EndOfFrame) const { return {}; }
  PollAwaiter await_transform(Until until) const {
    PollAwaiter a;
    a.predicate = std::move(until.predicate);
    if (!a.predicate) a.predicate = [] { return true; };
    return a;
  }
  NestedAwaiter await_transform(Routine&& child) const {
    return NestedAwaiter{std::move(child)};
  }
  NestedAwaiter await_transform(Routine& child) const { return await_transform(std::move(child)); }
  PollAwaiter await_transform(const RoutineHandle& handle) const;
  template <class P>
    requires Pollable<std::remove_cvref_t<P>>
  PollAwaiter await_transform(P&& pollable) const {
    PollAwaiter a;
    a.check = &CheckDone<std::remove_cvref_t<P>>;
    a.polled = std::addressof(pollable);
    return a;
  }
  template <Pollable P>
  PollAwaiter await_transform(const std::shared_ptr<P>& pollable) const {
    PollAwaiter a;
    a.check = &CheckDone<std::remove_cv_t<P>>;
    a.polled = pollable.get();
    a.keepAlive = pollable;
    return a;
  }
};

}  // namespace detail
}  // namespace engine
