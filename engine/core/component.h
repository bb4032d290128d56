// The base of every behaviour and its lifecycle calls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class FieldVisitor;
class SceneObject;
class Transform;
class Engine;

// A behaviour attached to a scene object. The engine calls the lifecycle functions in this order:
// Awake when created (or on first activation), OnEnable right after it while active and enabled,
// Start before the first Update in which it runs, FixedUpdate on every fixed step, Update and
// LateUpdate every frame, OnDisable on deactivation and OnDestroy on destruction.
class Component : public Object {
 public:
  Component();
  ~Component() override;

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;

  const std::string& name() const override;
  void SetName(std::string name) override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // The values a scene may set on the component; the same list copies a component at run time.
  virtual void Fields(FieldVisitor& visitor) { (void)visitor; }

  // Runs the routine's first segment now; it stops for good when this component is disabled,
  // deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A class that does not override these is left out of the frame's lists.
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The application gained or lost focus, or was paused or resumed; see Application::SetFocus.
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  void DestroyNow() override;
  void MarkForDestroy() override;

 private:
  friend class SceneObject;
  friend class Engine;
  friend class CreationBatch;

  bool ShouldBeEnabled() const;
  void RunAwake();
  void BeginDestroy();
  void EndCallbacks();
  void RefreshEnabled();
  void ForgetTask(detail::RoutineTask& task);

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  bool enabledActive_ = false;
  bool started_ = false;
  bool destroying_ = false;
  bool marked_ = false;
  bool hasUpdate_ = true;
  bool hasLateUpdate_ = true;
  bool hasFixedUpdate_ = true;
  int slots_[4] = {-1, -1, -1, -1};
  std::vector<std::shared_ptr<detail::RoutineTask>> routines_;
};

}  // namespace engine

// Component::GetComponent is defined there, once SceneObject is complete.
#include "engine/core/scene_object.h"
