// File operations run on a worker and awaited in routines.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// A file operation run on a worker; its result lands on the main thread. Await it in a routine.
class FileTask {
 public:
  bool IsDone() const { return done_; }
  bool Succeeded() const { return succeeded_; }
  const std::string& Error() const { return error_; }
  const std::string& Bytes() const { return bytes_; }

 private:
  friend class Files;
  bool done_ = false;
  bool succeeded_ = false;
  std::string error_;
  std::string bytes_;
};

enum class FileWriteMode { Overwrite, CreateNew };

class Files {
 public:
  // CreateNew fails when the file exists.
  static std::shared_ptr<FileTask> WriteAllBytesAsync(std::filesystem::path path, std::string bytes,
                                                      FileWriteMode mode = FileWriteMode::Overwrite);
  // Fails when the source is missing or the destination exists.
  static std::shared_ptr<FileTask> CopyAsync(std::filesystem::path from, std::filesystem::path to);
  static std::shared_ptr<FileTask> ReadAllBytesAsync(std::filesystem::path path);

 private:
  // Runs work on a worker into a result that is handed over on the main thread.
  static std::shared_ptr<FileTask> Start(std::function<void(FileTask&)> work);
  static void Fail(FileTask& result, std::string error);
};

}  // namespace engine
