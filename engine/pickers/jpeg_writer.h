// Writing a texture as a JPEG file, the form a camera application keeps its pictures in.
#pragma once

#include <filesystem>
#include <string>

#include "engine/services/texture.h"

namespace engine {

// False with `error` when the file cannot be written; an existing file is replaced.
bool WriteJpeg(const Texture& picture, const std::filesystem::path& file, int quality, std::string& error);

}  // namespace engine
