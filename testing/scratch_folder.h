// A test's own scratch folder under the temp folder, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class ScratchFolder {
 public:
  // Made as "<prefix>-XXXXXX" by mkdtemp: a fresh name in every test and process, never a folder
  // another run left behind or planted.
  explicit ScratchFolder(const std::string& prefix = "orvo-test");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Empties the folder, so the next use starts from nothing stored.
  void Clear() const;

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
