// Names the button sounds' components (and the audio source they play on) for scene files.
#pragma once

namespace engine {
class TypeRegistry;
}

// Safe to call beside other registrations that name the same classes.
void RegisterAudioFeedbackTypes(engine::TypeRegistry& registry);
