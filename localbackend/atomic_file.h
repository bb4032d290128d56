#pragma once

// The engine's crash-safe file replacement and whole-file reads, in the local backend's calling form.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/file_io.h"

namespace localbackend {

// Replaces path with content (owner-only) so that a reader, or a restart after a kill, sees either
// the old file or the new one, never a part.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, std::string* error);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Temporary files left by an interrupted write carry this marker in their names.
inline constexpr std::string_view kTempMarker = engine::file_io::kTemporaryMarker;

// Removes the temporary files an interrupted write left in folder.
void RemoveStaleTempFiles(const std::filesystem::path& folder);

}  // namespace localbackend
