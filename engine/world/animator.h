// Animators: states played by name, cross-fades, transitions on parameters, events and finished states.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/world/animator_controller.h"
#include "engine/world/clip_playback.h"

namespace engine {

// Where a layer of an animator is.
struct AnimatorStateInfo {
  std::string name;  // empty when the layer plays no state
  std::string layerName;
  float normalizedTime = 0;  // 0 at the start, 1 at the end; a looping state adds one per pass
  float length = 0;          // seconds of its clip
  float speed = 1;
  bool loop = false;

  // Its name alone or after its layer's ("Base Layer.Idle").
  bool IsName(std::string_view stateName) const;
};

// Plays the states of its controller on the engine's game time (unscaled when asked), each layer in one
// state at a time, and writes the clips' curves to its object and the objects below it. A state played
// (or faded in) during a frame starts moving in the next frame. The clips' events call their operation
// on the components of the animator's object when the state's time passes them, once per pass, also when
// one frame steps over several of them.
class Animator : public Component {
 public:
  enum class UpdateMode { Normal, UnscaledTime };
  // Play's normalised time that leaves a state which is already playing where it is.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  float speed = 1;
  UpdateMode updateMode = UpdateMode::Normal;
  // Called when a state that does not loop reaches its end, once each time the state is entered.
  std::function<void(int layer, const AnimatorStateInfo& state)> onStateFinished;

  const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
  // Every layer starts over in its default state, every parameter at its default.
  void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);

  // Goes to the state at once. Layer -1: the first layer that has the state. With kKeepTime, a state that
  // is already the current one goes on where it is and any other starts at 0.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  // Fades from the current state into `stateName` over a time given as a fraction of the current state's
  // length (CrossFade) or in seconds (CrossFadeInFixedTime); the new state starts at `normalizedTimeOffset`.
  // A fade of zero is a Play.
  void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1, float normalizedTimeOffset = 0);
  void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                            float normalizedTimeOffset = 0);

  // During a fade the current state is the one fading out and the next one the state fading in.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  int layerCount() const;
  bool HasState(int layer, std::string_view stateName) const;

  // A name the controller does not have, or of another type, logs a warning and changes nothing.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, std::int32_t value);
  std::int32_t GetInteger(std::string_view name) const;

  void Fields(FieldVisitor& v) override;

 protected:
  void Awake() override { Ready(); }
  void Update() override;

 private:
  struct Playing {
    const AnimatorState* state = nullptr;
    const AnimationClip* clip = nullptr;
    ClipPlayback playback;
    int enteredFrame = 0;
  };
  struct Layer {
    const AnimatorLayer* layer = nullptr;
    Playing current;
    Playing next;  // the state fading in; no state when no fade runs
    float fadeSeconds = 0;
    float fadeElapsed = 0;
    bool finishedReported = false;
    std::uint64_t changes = 0;  // counts state changes, so that a step stops when an event changed the state
  };
  struct Value {
    const AnimatorParameter* parameter;
    float number = 0;  // Float and Int
    bool flag = false;  // Bool and Trigger
  };

  // Builds the layers and parameters when the controller changed since they were built; false without one.
  bool Ready();
  bool Built() const { return controller_ && built_ == controller_.get(); }
  int LayerOf(std::string_view stateName, int layer, const char* what) const;
  const AnimatorState* StateOf(const Layer& layer, std::string_view stateName) const;
  void Enter(Layer& layer, const AnimatorState& state, float normalizedTime);
  void StartFade(Layer& layer, const AnimatorState& state, float seconds, float normalizedTimeOffset);
  AnimatorStateInfo InfoOf(const Layer& layer, const Playing& playing) const;
  const Value* FindValue(std::string_view name, const char* type) const;
  Value* FindValue(std::string_view name, const char* type);

  // One layer's step; false when the animator went away or was rebuilt meanwhile.
  bool StepLayer(std::size_t index, float dt, const Ref<Animator>& self);
  bool Advance(std::size_t index, Playing Layer::*which, float dt, const Ref<Animator>& self);
  bool Unchanged(std::size_t index, std::uint64_t changes, std::uint64_t rebuilds, const Ref<Animator>& self) const;
  void TakeTransition(Layer& layer);
  bool Holds(const AnimatorTransition& transition, const Layer& layer) const;
  void ApplyPose();

  std::shared_ptr<AnimatorController> controller_;
  const AnimatorController* built_ = nullptr;
  std::vector<Layer> layers_;
  std::vector<Value> values_;
  std::uint64_t rebuilds_ = 0;
};

}  // namespace engine
