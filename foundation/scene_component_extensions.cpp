/*
 * Offers delays, web requests and cloning as single calls. The delay and request functions build a
 * routine, start it on the given component and return its handle, so the caller can follow the
 * run. The cloning overloads fill in default pose values and end in one helper that writes the
 * local pose.
 */
#include "foundation/scene_component_extensions.h"

#include <utility>

#include "engine/data/fields_copy.h"

namespace KestrionCommons::Utils::Extensions {
namespace {

// Parameters are taken by value because a coroutine keeps them in its frame across suspensions.
// References to the caller's variables could dangle by the time the wait is over.
engine::Routine WaitSeconds(float seconds, std::function<void()> callback) {
  co_await engine::Seconds(seconds);
  if (callback) callback();
}

engine::Routine WaitFrames(int frames, std::function<void()> callback) {
  // With 2 frames the loop suspends at passed 0 and 1, and the callback runs in the second frame
  // after the start. With 0 or -3 the loop is never entered, so the callback runs inside
  // StartRoutine, before the caller gets its handle.
  for (int passed = 0; passed < frames; ++passed) co_await engine::NextFrame();
  if (callback) callback();
}

}  // namespace

engine::RoutineHandle SceneComponentExtensions::DelayAction(engine::Component& component, float seconds,
                                                            std::function<void()> callback) {
  return component.StartRoutine(WaitSeconds(seconds, std::move(callback)));
}

engine::RoutineHandle SceneComponentExtensions::DelayActionFrames(engine::Component& component, int frames,
                                                                  std::function<void()> callback) {
  return component.StartRoutine(WaitFrames(frames, std::move(callback)));
}

engine::RoutineHandle SceneComponentExtensions::Get(engine::Component& component, std::string url,
                                                    std::function<void(std::string)> onText,
                                                    std::function<void(std::string)> onData,
                                                    std::function<void(std::string)> onError) {
  // The callbacks are handed on unchecked, so an empty one reaches Common::Getting as it is.
  return component.StartRoutine(Common::Getting(std::move(url), std::move(onText), std::move(onData), std::move(onError)));
}

engine::RoutineHandle SceneComponentExtensions::Post(engine::Component& component, std::string url, std::string json,
                                                     std::function<void(std::string)> callback,
                                                     std::function<void(std::string)> error) {
  return component.StartRoutine(Common::Posting(std::move(url), std::move(json), std::move(callback), std::move(error)));
}

engine::RoutineHandle SceneComponentExtensions::Post(engine::Component& component, std::string url, Common::Bytes bytes,
                                                     std::function<void(std::string)> callback,
                                                     std::function<void(std::string)> error) {
  return component.StartRoutine(Common::Posting(std::move(url), std::move(bytes), std::move(callback), std::move(error)));
}

}  // namespace KestrionCommons::Utils::Extensions

namespace KestrionCommons::Utils {
namespace {

// Overwrites position, scale and rotation, so nothing of the original's local pose survives in the
// clone. The values are local, so a parent has to be set before this runs. Returns the reference
// it was given, which lets callers wrap the Instantiate call.
engine::SceneObject& Placed(engine::SceneObject& clone, engine::Vector3 position, engine::Vector3 scale,
                            engine::Quaternion rotation) {
  clone.transform().SetLocalPosition(position);
  clone.transform().SetLocalScale(scale);
  clone.transform().SetLocalRotation(rotation);
  return clone;
}

}  // namespace

engine::SceneObject& ExtensionMethods::InstantiateSceneObject(engine::SceneObject&, engine::SceneObject& original) {
  // The pose is reset here too: a clone of an object at (5, 0, 0) starts at the origin with unit
  // scale and no rotation.
  return Placed(engine::Instantiate(original), engine::Vector3::zero(), engine::Vector3::one(), engine::Quaternion::identity());
}

engine::SceneObject& ExtensionMethods::InstantiateSceneObject(engine::SceneObject& self, engine::SceneObject& original,
                                                              engine::Transform& parent) {
  // Each shorter overload adds its defaults and calls the next longer one: first the zero
  // position, then unit scale and identity rotation. `self` is passed along just to fit the
  // signature.
  return InstantiateSceneObject(self, original, parent, engine::Vector3::zero());
}

engine::SceneObject& ExtensionMethods::InstantiateSceneObject(engine::SceneObject& self, engine::SceneObject& original,
                                                              engine::Transform& parent, engine::Vector3 position) {
  return InstantiateSceneObject(self, original, parent, position, engine::Vector3::one(), engine::Quaternion::identity());
}

engine::SceneObject& ExtensionMethods::InstantiateSceneObject(engine::SceneObject&, engine::SceneObject& original,
                                                              engine::Transform& parent, engine::Vector3 position,
                                                              engine::Vector3 scale, engine::Quaternion rotation) {
  // The parent goes into Instantiate, so the clone already hangs under it when the pose is
  // written, and `position` counts from the parent.
  return Placed(engine::Instantiate(original, &parent), position, scale, rotation);
}

}  // namespace KestrionCommons::Utils
