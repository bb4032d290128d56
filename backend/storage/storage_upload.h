#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/extension.h"
#include "engine/web/web_request.h"

namespace KestrionCommons::Firebase::Storage {

// What a storage operation ends with: a result text (the download URL) or a failure text.
// Pollable: completion is noticed at the start of a frame.
class StorageTask {
 public:
  bool IsDone() const { return done_; }
  bool IsFaulted() const { return done_ && !exception_.empty(); }
  const std::string& Exception() const { return exception_; }
  const std::string& Result() const { return result_; }

 private:
  friend class StorageService;
  bool done_ = false;
  std::string exception_;
  std::string result_;
};

// Bytes sent so far and the bytes of the whole object.
using ProgressObserver = std::function<void(std::uint64_t transferred, std::uint64_t total)>;

// One object of the bucket. Names are taken as the storage SDK takes them: a leading "/" goes.
class StorageReference {
 public:
  StorageReference(std::string objectRoot, std::string name);

  const std::string& name() const { return name_; }

  // The simple upload of the object's bytes; progress is reported once per frame while it runs and
  // once more when it ends. `idToken` authorises the upload when it is not empty.
  std::shared_ptr<StorageTask> PutBytesAsync(std::string bytes, std::string contentType, ProgressObserver progress,
                                             std::string idToken) const;
  // The object's download URL: its media address with its first download token.
  std::shared_ptr<StorageTask> GetDownloadUrlAsync() const;

 private:
  std::string objectRoot_;  // ".../v0/b/<bucket>/o/"
  std::string name_;
};

// The client side of the cloud storage: the requests of every running operation, taken in at the
// start of each frame. Per engine.
class StorageService : public engine::EngineExtension {
 public:
  // The default service reads objects of the backend's storage root (FirebaseDatabaseManager::DB_STORAGE_BASE).
  static StorageService& Current();
  StorageReference GetReference(std::string name) const;

  void PreFrame() override;

 private:
  friend class StorageReference;
  enum class Kind { Upload, DownloadUrl };
  struct Operation {
    Kind kind;
    std::shared_ptr<engine::WebRequest> request;
    std::shared_ptr<StorageTask> task;
    ProgressObserver progress;
    std::uint64_t total = 0;
    std::uint64_t reported = 0;
    std::string objectUrl;  // without a query
  };
  void Track(Operation operation);
  static void Finish(Operation& operation);

  std::vector<Operation> running_;
};

// The URL form of an object name: every byte but the unreserved ones escaped, "/" included.
std::string EscapeObjectName(const std::string& name);

}  // namespace KestrionCommons::Firebase::Storage
