// Whole-file reads and crash-safe replacement.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::file_io {

// Replacing a file so that a crash leaves either the old or the new content, never a mix:
// the bytes go to a temporary file beside the target, are flushed to the disk, then renamed over it.
// Every write has a temporary of its own, so two writers to one file never share one.
// The two halves are separate so that the state a crash leaves between them can be reproduced.
inline constexpr std::string_view kTemporaryMarker = ".partial-";  // in every temporary's name
std::optional<std::filesystem::path> PrepareReplacement(const std::filesystem::path& target, std::string_view bytes,
                                                        std::string& error);
bool CommitReplacement(const std::filesystem::path& temporary, const std::filesystem::path& target,
                       std::string& error);
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string& error,
                         bool ownerOnly = false);

// The whole file, or nothing with a reason.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string& error);

}  // namespace engine::file_io
