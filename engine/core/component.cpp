/*
 * Drives a component's lifecycle from a few flags. RunAwake and SetEnabled both end in
 * RefreshEnabled, which compares the wanted state with enabledActive_ and calls OnEnable or
 * OnDisable only when they differ. DestroyNow closes the sequence and then detaches the component
 * from its owner. Running routines are kept in routines_, and each task knows its own index there.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
  StopAllRoutines();
  if (Engine::Exists()) Engine::Current().Unregister(*this);
}

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_ ? owner_->name() : Object::name(); }

void Component::SetName(std::string name) {
  if (owner_) {
    owner_->SetName(std::move(name));
  } else {
    Object::SetName(std::move(name));
  }
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_) owner_->TouchParent();
  RefreshEnabled();
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

bool Component::ShouldBeEnabled() const {
  return awakened_ && enabled_ && owner_->activeInHierarchy() && !marked_ && !destroying_;
}

void Component::RunAwake() {
  // An inactive owner leaves awakened_ false, so a later call can still run Awake.
  if (awakened_ || marked_ || destroying_ || !owner_->activeInHierarchy()) return;
  awakened_ = true;
  Awake();
  RefreshEnabled();
}

void Component::RefreshEnabled() {
  // A component on its way out gets no further calls until it is removed.
  if (marked_ || destroying_) return;
  const bool should = ShouldBeEnabled();
  if (should == enabledActive_) return;
  // Set before the callbacks, so a SetEnabled call made inside OnEnable compares against the new
  // state.
  enabledActive_ = should;
  if (should) {
    if (started_) Engine::Current().StartRunning(*this);
    else Engine::Current().Register(*this);  // back on the start list
    OnEnable();
  } else {
    Engine::Current().StopRunning(*this);
    StopAllRoutines();
    OnDisable();
  }
}

void Component::MarkForDestroy() {
  Object::MarkForDestroy();
  marked_ = true;
  Engine::Current().StopRunning(*this);
  StopAllRoutines();
}

void Component::BeginDestroy() {
  destroying_ = true;
  Object::MarkForDestroy();
  marked_ = true;
  Engine::Current().StopRunning(*this);
  StopAllRoutines();
}

// RefreshEnabled does nothing once the component is marked, so the last OnDisable is called here,
// and only if the component was still enabled.
void Component::EndCallbacks() {
  if (enabledActive_) {
    enabledActive_ = false;
    OnDisable();
  }
}

void Component::DestroyNow() {
  if (destroying_) return;
  BeginDestroy();
  EndCallbacks();
  if (awakened_) OnDestroy();
  owner_->Detach(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  detail::RoutineCoroutine coroutine = routine.Release();
  if (!coroutine) return {};
  if (marked_ || destroying_ || !isActiveAndEnabled()) {
    if (!marked_ && !destroying_) {
      Log::Error("Routine couldn't be started because the scene object '" + name() + "' is inactive!");
    }
    // Release handed the coroutine over to this function, so a refused one has to be destroyed
    // here.
    coroutine.destroy();
    return {};
  }
  auto task = std::make_shared<detail::RoutineTask>();
  task->owner = this;
  task->root = coroutine;
  task->leaf = coroutine;
  coroutine.promise().task = task.get();
  task->ownerIndex = routines_.size();
  routines_.push_back(task);
  // Taken before the task is moved away below; the task is already in routines_, so its first
  // segment can be stopped from within.
  RoutineHandle handle(task);
  Engine::Current().Resume(std::move(task));
  return handle;
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (handle.task_ && handle.task_->owner == this) Engine::Current().StopTask(*handle.task_);
}

// Relies on StopTask taking the task out of routines_; otherwise the loop would not end.
void Component::StopAllRoutines() {
  while (!routines_.empty()) Engine::Current().StopTask(*routines_.back());
}

// Fills the gap with the last task instead of shifting the rest: with four tasks, forgetting index
// 1 moves the task at 3 to 1 and updates its ownerIndex. The order of routines_ is therefore not
// kept.
void Component::ForgetTask(detail::RoutineTask& task) {
  const std::size_t index = task.ownerIndex;
  if (index >= routines_.size() || routines_[index].get() != &task) return;
  if (index + 1 != routines_.size()) {
    routines_[index] = std::move(routines_.back());
    routines_[index]->ownerIndex = index;
  }
  routines_.pop_back();
}

}  // namespace engine
