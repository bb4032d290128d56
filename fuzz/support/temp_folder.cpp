/*
 * Keeps processes apart by the process id in the folder's name, and clears whatever an earlier
 * process with that id left.
 */
#include "fuzz/support/temp_folder.h"

#include <unistd.h>

namespace fuzz {

TempFolder::TempFolder(const std::string& name)
    : path_(std::filesystem::temp_directory_path() / ("orvo-fuzz-" + name + "-" + std::to_string(::getpid()))) {
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // With an error_code a failed removal cannot throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Clear() const {
  for (const auto& entry : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(entry.path());
}

}  // namespace fuzz
