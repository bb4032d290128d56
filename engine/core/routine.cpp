#include "engine/core/routine.h"

#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace detail {

void ParkFrames(RoutineTask& task, int frames) {
  Engine& engine = Engine::Current();
  task.wait = WaitKind::Frame;
  task.targetFrame = engine.times_.frameCount + frames;
  engine.Park(task, engine.frameWaits_);
}

void ParkTime(RoutineTask& task, double seconds, bool realtime) {
  Engine& engine = Engine::Current();
  task.wait = realtime ? WaitKind::RealTime : WaitKind::GameTime;
  task.targetTime = (realtime ? engine.realtimeSinceStartup() : engine.times_.time) + seconds;
  engine.Park(task, engine.timeWaits_);
}

void ParkEndOfFrame(RoutineTask& task) {
  Engine& engine = Engine::Current();
  task.wait = WaitKind::EndOfFrame;
  engine.Park(task, engine.endOfFrameWaits_);
}

void ParkPoll(RoutineTask& task) {
  Engine& engine = Engine::Current();
  task.wait = WaitKind::Poll;
  engine.Park(task, engine.pollWaits_);
}

void FrameAwaiter::await_suspend(RoutineCoroutine h) const {
  RoutineTask& task = *h.promise().task;
  task.leaf = h;
  ParkFrames(task, frames);
}

void TimeAwaiter::await_suspend(RoutineCoroutine h) const {
  RoutineTask& task = *h.promise().task;
  task.leaf = h;
  ParkTime(task, seconds, realtime);
}

void EndOfFrameAwaiter::await_suspend(RoutineCoroutine h) const {
  RoutineTask& task = *h.promise().task;
  task.leaf = h;
  ParkEndOfFrame(task);
}

void PollAwaiter::await_suspend(RoutineCoroutine h) {
  RoutineTask& task = *h.promise().task;
  task.leaf = h;
  task.check = check;
  task.polled = polled;
  task.keepAlive = std::move(keepAlive);
  task.predicate = std::move(predicate);
  ParkPoll(task);
}

std::coroutine_handle<> NestedAwaiter::await_suspend(RoutineCoroutine parent) {
  RoutineCoroutine handle = child.handle();
  handle.promise().parent = parent;
  handle.promise().task = parent.promise().task;
  handle.promise().task->leaf = handle;
  return handle;
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(RoutineCoroutine h) const noexcept {
  RoutinePromise& promise = h.promise();
  if (promise.parent && promise.task && promise.task->running) {
    promise.task->leaf = promise.parent;
    return promise.parent;
  }
  return std::noop_coroutine();
}

void RoutinePromise::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& error) {
    Log::Exception(std::string("A routine failed: ") + error.what());
  } catch (...) {
    Log::Exception("A routine failed");
  }
  if (task && task->running) Engine::Current().StopTask(*task);
}

namespace {

bool TaskEnded(const void* task) { return !static_cast<const RoutineTask*>(task)->running; }

}  // namespace

PollAwaiter RoutinePromise::await_transform(const RoutineHandle& handle) const {
  PollAwaiter awaiter;
  if (!handle.task_) {
    awaiter.predicate = [] { return true; };
    return awaiter;
  }
  awaiter.check = &TaskEnded;
  awaiter.polled = handle.task_.get();
  awaiter.keepAlive = handle.task_;
  return awaiter;
}

}  // namespace detail
}  // namespace engine
