// A folder of the fuzz process's own under the temp folder, removed when the process ends.
#pragma once

#include <filesystem>
#include <string>

namespace fuzz {

class TempFolder {
 public:
  explicit TempFolder(const std::string& name);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Empties the folder, so the next input starts from nothing stored.
  void Clear() const;

 private:
  std::filesystem::path path_;
};

}  // namespace fuzz
