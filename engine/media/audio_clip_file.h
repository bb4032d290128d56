// Sound files decoded whole into clips.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/media/audio_clip.h"

namespace engine {

// The file's first sound stream, decoded to floats at its own rate (mono or stereo); null with the
// reason when the file cannot be read or holds no sound, or when it is longer than a clip may be.
std::shared_ptr<AudioClip> LoadAudioClip(const std::filesystem::path& file, std::string name, std::string& error);

}  // namespace engine
