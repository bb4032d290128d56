// The MIME type of a picture file, told by its first bytes rather than its name.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

// "image/png" or "image/jpeg" for a file that starts like one; empty for anything else or an unreadable file.
std::string PictureMimeType(const std::filesystem::path& file);

// Whether a type answers an asked one: exactly, or "image/*" style, or "*/*".
bool MimeTypeMatches(const std::string& type, const std::string& asked);

}  // namespace engine
