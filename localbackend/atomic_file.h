#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace localbackend {

// Replaces path with content so that a reader (or a restart after a kill) sees either the old
// file or the new one, never a part: temporary file beside it, fsync, rename, fsync of the folder.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, std::string* error);

// Makes a rename done into folder durable.
bool SyncFolder(const std::filesystem::path& folder);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Temporary files left by an interrupted write carry this marker in their names.
inline constexpr std::string_view kTempMarker = ".partial-";

// Removes the temporary files an interrupted write left in folder.
void RemoveStaleTempFiles(const std::filesystem::path& folder);

}  // namespace localbackend
