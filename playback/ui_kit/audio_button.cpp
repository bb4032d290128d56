/*
 * Routes pointer events on buttons and toggles to one shared hover source and one shared click
 * source. Each AudioButtonComponent looks up the current AudioButtonManager when the event
 * arrives, and that manager hands its source to the CommonsAudioManager. If either manager is
 * absent, or enableSounds is off, the event stays silent.
 */
#include "playback/ui_kit/audio_button.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/toggle.h"
#include "foundation/scene_component_extensions.h"
#include "playback/ui_kit/audio_commons_manager.h"

void AudioButtonComponent::OnPointerEnter(engine::PointerEventData&) {
  if (auto* manager = AudioButtonManager::Instance()) manager->PlayHoverAudio();
}

void AudioButtonComponent::OnPointerClick(engine::PointerEventData&) {
  if (auto* manager = AudioButtonManager::Instance()) manager->PlayClickAudio();
}

void AudioButtonManager::Awake() {
  // The newest manager wins: the older one's object goes.
  if (AudioButtonManager* older = instance.Get(); older && older != this) {
    engine::Log::Info("Error: Attempt to create another instance of " + ToString());
    engine::Destroy(older->sceneObject());
  }
  instance = engine::Ref<AudioButtonManager>(this);
}

void AudioButtonManager::OnDestroy() {
  KestrionCommons::Utils::Extensions::SceneComponentExtensions::SingletonDestroy(*this, instance);
}

void AudioButtonManager::Start() {
  // A non-empty list replaces the scene search, so toggles then get nothing.
  if (!ButtonsInScene.empty()) {
    for (const auto& button : ButtonsInScene) {
      // Skips references that no longer resolve. An existing component is not looked for, so a
      // listed button can end up with two; the second one's request then finds the source already
      // playing.
      if (engine::Button* b = button.Get()) b->sceneObject().AddComponent<AudioButtonComponent>();
    }
    return;
  }
  auto give = [](engine::Component* control) {
    if (control->GetComponent<AudioButtonComponent>() == nullptr) control->sceneObject().AddComponent<AudioButtonComponent>();
  };
  // The argument true includes controls on inactive objects.
  for (engine::Button* b : engine::FindObjectsOfType<engine::Button>(true)) give(b);
  for (engine::Toggle* t : engine::FindObjectsOfType<engine::Toggle>(true)) give(t);
}

void AudioButtonManager::PlayHoverAudio() {
  auto* audio = CommonsAudioManager::Instance();
  // With false, a hover sound still playing runs on when the pointer reaches another button.
  if (enableSounds && audio) audio->PlayExternalAudioSource(HoverAudioSource.Get(), 1.0f, false);
}

void AudioButtonManager::PlayClickAudio() {
  auto* audio = CommonsAudioManager::Instance();
  if (enableSounds && audio) audio->PlayExternalAudioSource(ClickAudioSource.Get(), 0.2f, false);
}

void AudioButtonManager::Fields(engine::FieldVisitor& v) {
  v.Field("HoverAudioSource", HoverAudioSource);
  v.Field("ClickAudioSource", ClickAudioSource);
  v.Field("ButtonsInScene", ButtonsInScene);
  v.Field("enableSounds", enableSounds);
  v.Operation("PlayHoverAudio", this, &AudioButtonManager::PlayHoverAudio);
  v.Operation("PlayClickAudio", this, &AudioButtonManager::PlayClickAudio);
}
