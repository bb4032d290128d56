#pragma once

#include <vector>

#include "engine/media/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/event_system.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

// Gives the button or toggle on its object a hover and a click sound.
class AudioButtonComponent : public engine::Component, public engine::IPointerEnterHandler, public engine::IPointerClickHandler {
 public:
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;
};

// The scene's button sounds: at scene start it gives the listed buttons (else every loaded button and
// toggle) a sound component; the sounds play through the CommonsAudioManager.
class AudioButtonManager : public engine::Component {
 public:
  static inline engine::Ref<AudioButtonManager> instance;
  static AudioButtonManager* Instance() { return instance.Get(); }

  engine::Ref<engine::AudioSource> HoverAudioSource;
  engine::Ref<engine::AudioSource> ClickAudioSource;
  std::vector<engine::Ref<engine::Button>> ButtonsInScene;
  bool enableSounds = false;

  void PlayHoverAudio();
  void PlayClickAudio();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
