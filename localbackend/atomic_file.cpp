/*
 * Thin wrappers over the engine's file functions, plus a sweep that deletes leftover temporary
 * files.
 */
#include "atomic_file.h"

namespace localbackend {

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, std::string* error) {
  std::string reason;
  if (engine::file_io::WriteFileAtomically(path, content, reason, /*ownerOnly=*/true)) return true;
  // The message names the file without its folder; a null error drops the reason.
  if (error) *error = path.filename().string() + ": " + reason;
  return false;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::string ignored;
  return engine::file_io::ReadWholeFile(path, ignored);
}

void RemoveStaleTempFiles(const std::filesystem::path& folder) {
  std::error_code ec;
  // With an error code passed in, a folder that cannot be opened gives an empty loop, not an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().filename().string().find(kTempMarker) != std::string::npos) {
      std::filesystem::remove(entry.path(), ec);
    }
  }
}

}  // namespace localbackend
