#pragma once

#include <memory>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "foundation/custom_event.h"

// A sound effect on an object of its own, which goes away once the clip has played.
class StandaloneSoundFx : public engine::Component {
 public:
  CustomEvent<> OnPlayComplete;

  // A new object named "StandaloneSoundFx" in the active scene, carrying the effect.
  static StandaloneSoundFx& Create();
  // Without a clip the effect completes at once.
  void Play(std::shared_ptr<engine::AudioClip> clip, float volume);
  engine::AudioSource* source() const { return source_.Get(); }

 protected:
  void Awake() override;

 private:
  void Complete();
  engine::Ref<engine::AudioSource> source_;
};

// The UI's single sound player: plays clips on its own source, starts other sources and one-shot
// effects, and fades its volume.
class CommonsAudioManager : public engine::Component {
 public:
  static inline engine::Ref<CommonsAudioManager> instance;
  static CommonsAudioManager* Instance() { return instance.Get(); }

  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<engine::AudioClip> currentPlaying;

  // Leaves a source that still plays alone unless `overrideLast`.
  void PlayExternalAudioSource(engine::AudioSource* source, float volume, bool overrideLast);
  void PlayClip(std::shared_ptr<engine::AudioClip> clip);
  void PlayClip(std::shared_ptr<engine::AudioClip> clip, float volume);
  StandaloneSoundFx& PlayFxInNewAudioSource(std::shared_ptr<engine::AudioClip> clip, float volume);
  // Eases the volume from `from` to `to` over `time` seconds; reaching 0 removes the clip.
  engine::Routine FadeOutClip(float from, float to, float time);

 protected:
  void Awake() override;
  void OnDestroy() override;
};
