/*
 * Registers the audio components under the names that scene text uses as "type", so changing a
 * string here breaks scenes that mention it.
 */
#include "playback/ui_kit/audio_types.h"

#include "engine/data/type_registry.h"
#include "engine/media/audio_source.h"
#include "playback/ui_kit/audio_button.h"
#include "playback/ui_kit/audio_commons_manager.h"

void RegisterAudioFeedbackTypes(engine::TypeRegistry& r) {
  // The engine's own list does not name audio sources yet.
  r.RegisterComponentOnce<engine::AudioSource>("AudioSource");
  // This name and those below equal the class names.
  r.RegisterComponentOnce<AudioButtonComponent>("AudioButtonComponent");
  r.RegisterComponentOnce<AudioButtonManager>("AudioButtonManager");
  r.RegisterComponentOnce<CommonsAudioManager>("CommonsAudioManager");
  r.RegisterComponentOnce<StandaloneSoundFx>("StandaloneSoundFx");
}
