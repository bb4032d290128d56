/*
 * Plays UI audio in three ways: on the manager's own source, on a source the caller supplies, or
 * on a temporary child object made for one effect. The temporary object destroys itself through a
 * delayed completion. The fade is a routine that the caller has to start, and it advances once per
 * frame.
 */
#include "playback/ui_kit/audio_commons_manager.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "foundation/scene_component_extensions.h"
#include "foundation/tween.h"

using KestrionCommons::Utils::Extensions::SceneComponentExtensions;

StandaloneSoundFx& StandaloneSoundFx::Create() {
  return engine::SceneManager::GetActiveScene().CreateObject("StandaloneSoundFx").AddComponent<StandaloneSoundFx>();
}

void StandaloneSoundFx::Awake() { source_ = engine::Ref<engine::AudioSource>(sceneObject().AddComponent<engine::AudioSource>()); }

void StandaloneSoundFx::Play(std::shared_ptr<engine::AudioClip> clip, float volume) {
  engine::AudioSource* source = source_.Get();
  if (!clip || source == nullptr) {
    Complete();
    return;
  }
  sceneObject().SetName(clip->name());
  source->clip = clip;
  source->SetVolume(volume);
  source->Play();
  // The end is timed from the clip's length, so stopping the source early does not bring it
  // forward.
  SceneComponentExtensions::DelayAction(*this, clip->length(), [this] { Complete(); });
}

void StandaloneSoundFx::Complete() {
  // Listeners run before the object is handed to Destroy, so they can still use it.
  OnPlayComplete.Invoke();
  engine::Destroy(sceneObject());
}

void CommonsAudioManager::Awake() {
  audioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
  if (instance && instance.Get() != this) {
    engine::Log::Info("Error: Attempt to create another instance of " + ToString());
    // Only this component goes; its object and audio source stay.
    engine::Destroy(*this);
    return;
  }
  instance = engine::Ref<CommonsAudioManager>(this);
}

void CommonsAudioManager::OnDestroy() { SceneComponentExtensions::SingletonDestroy(*this, instance); }

void CommonsAudioManager::PlayExternalAudioSource(engine::AudioSource* source, float volume, bool overrideLast) {
  if (source == nullptr || (!overrideLast && source->isPlaying())) return;
  source->SetVolume(volume);
  source->Play();
}

void CommonsAudioManager::PlayClip(std::shared_ptr<engine::AudioClip> clip) {
  // Passes a copy, because the next line still needs the pointer. The clip is recorded even if
  // nothing could play.
  PlayClip(clip, 1.0f);
  currentPlaying = std::move(clip);
}

void CommonsAudioManager::PlayClip(std::shared_ptr<engine::AudioClip> clip, float volume) {
  engine::AudioSource* source = audioSource.Get();
  if (source == nullptr || !clip) return;
  source->SetVolume(volume);
  source->clip = std::move(clip);
  source->Play();
}

StandaloneSoundFx& CommonsAudioManager::PlayFxInNewAudioSource(std::shared_ptr<engine::AudioClip> clip, float volume) {
  StandaloneSoundFx& fx = StandaloneSoundFx::Create();
  fx.transform().SetParent(&transform());
  // A null clip completes inside this call, before the caller can add a listener to the returned
  // effect.
  fx.Play(std::move(clip), volume);
  return fx;
}

engine::Routine CommonsAudioManager::FadeOutClip(float from, float to, float time) {
  float elapsed = 0;
  // A time of 0 skips the loop, which also avoids dividing by zero.
  while (elapsed < time) {
    elapsed += engine::Time::deltaTime();
    if (engine::AudioSource* source = audioSource.Get()) {
      // For a fade from 1 to 0, a curve value of 0.25 gives 1 + (0 - 1) * 0.25 = 0.75.
      source->SetVolume(from + (to - from) * KRCommonLib::Tween::DefaultTweenCurve(elapsed / time));
    }
    co_await engine::NextFrame();
  }
  if (engine::AudioSource* source = audioSource.Get()) {
    // The last frame can overshoot `time`, so the exact end value is set here.
    source->SetVolume(to);
    if (to == 0) source->clip.reset();
  }
}
