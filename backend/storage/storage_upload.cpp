/*
 * Runs uploads and download-URL lookups against the storage service's REST interface. A
 * StorageReference sends the request at once and hands it to the engine's StorageService, together
 * with a StorageTask that the caller keeps and polls. PreFrame looks at the running requests each
 * frame, reports upload progress and passes ended ones to Finish, which fills in the task.
 */
#include "backend/storage/storage_upload.h"

#include <utility>

#include "backend/database/firebase_database_manager.h"
#include "backend/json/schema.h"
#include "engine/core/engine.h"
#include "engine/web/url_escape.h"
#include "foundation/common.h"

namespace KestrionCommons::Firebase::Storage {
namespace {

// Matches an error reply such as {"error":{"message":"Denied"}}; both levels are optional because
// a failure may come with a different body or none.
struct ErrorBody {
  struct Detail {
    std::optional<std::string> message;
    template <class S>
    static void Describe(S& s) {
      s.Field("message", &Detail::message);
    }
  };
  std::optional<Detail> error;
  template <class S>
  static void Describe(S& s) {
    s.Field("error", &ErrorBody::error);
  }
};

struct ObjectMetadata {
  std::optional<std::string> downloadTokens;
  template <class S>
  static void Describe(S& s) {
    s.Field("downloadTokens", &ObjectMetadata::downloadTokens);
  }
};

// The client's status line and the service's own message; never the address or a token.
std::string FailureText(const engine::WebRequest& request) {
  std::string text = "StorageException: " + request.error();
  auto body = Json::Deserialize<ErrorBody>(request.downloadHandler() ? request.downloadHandler()->text() : "");
  if (body.value && body.value->error && body.value->error->message) text += ": " + *body.value->error->message;
  return text;
}

}  // namespace

// "media/a.png" becomes "media%2Fa.png", so the whole name stays a single path segment.
std::string EscapeObjectName(const std::string& name) { return engine::PercentEncode(name); }

StorageReference::StorageReference(std::string objectRoot, std::string name)
    : objectRoot_(std::move(objectRoot)), name_(std::move(name)) {
  while (!name_.empty() && name_.front() == '/') name_.erase(name_.begin());
}

std::shared_ptr<StorageTask> StorageReference::PutBytesAsync(std::string bytes, std::string contentType,
                                                             ProgressObserver progress, std::string idToken) const {
  // Uploads address the collection, with the object name in the query, so the root's final slash
  // is dropped: ".../o/" becomes ".../o?uploadType=media&name=...".
  std::string bucketUrl = objectRoot_;
  if (!bucketUrl.empty() && bucketUrl.back() == '/') bucketUrl.pop_back();
  // Taken before the bytes are moved into the request, after which the size would be lost.
  const std::uint64_t total = bytes.size();
  auto request = engine::WebRequest::Post(bucketUrl + "?uploadType=media&name=" + EscapeObjectName(name_), std::move(bytes));
  request->SetRequestHeader("Content-Type", contentType);
  if (!idToken.empty()) request->SetRequestHeader("Authorization", "Firebase " + idToken);
  request->SendWebRequest();
  auto task = std::make_shared<StorageTask>();
  StorageService::Current().Track(
      {StorageService::Kind::Upload, std::move(request), task, std::move(progress), total, 0, objectRoot_ + EscapeObjectName(name_)});
  return task;
}

// Fetches the object's metadata, not its content; Finish builds the URL from the token in that
// reply.
std::shared_ptr<StorageTask> StorageReference::GetDownloadUrlAsync() const {
  const std::string objectUrl = objectRoot_ + EscapeObjectName(name_);
  auto request = engine::WebRequest::Get(objectUrl);
  request->SendWebRequest();
  auto task = std::make_shared<StorageTask>();
  StorageService::Current().Track({StorageService::Kind::DownloadUrl, std::move(request), task, {}, 0, 0, objectUrl});
  return task;
}

StorageService& StorageService::Current() { return engine::Engine::Current().Extension<StorageService>(); }

StorageReference StorageService::GetReference(std::string name) const {
  return StorageReference(Database::FirebaseDatabaseManager::DB_STORAGE_BASE, std::move(name));
}

void StorageService::Track(Operation operation) { running_.push_back(std::move(operation)); }

void StorageService::PreFrame() {
  // Observers may start new operations, so the finished ones are taken out first.
  std::vector<Operation> finished;
  for (auto it = running_.begin(); it != running_.end();) {
    if (it->request->IsDone()) {
      finished.push_back(std::move(*it));
      it = running_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& operation : running_) {
    const std::uint64_t sent = operation.request->uploadedBytes();
    // A frame without new bytes makes no call; "reported" remembers the last count given out.
    if (operation.progress && sent != operation.reported) {
      operation.reported = sent;
      operation.progress(sent, operation.total);
    }
  }
  // Works on the local list, so an observer called from Finish can add to running_ without
  // disturbing this loop.
  for (auto& operation : finished) Finish(operation);
}

void StorageService::Finish(Operation& operation) {
  const engine::WebRequest& request = *operation.request;
  StorageTask& task = *operation.task;
  if (Utils::Common::Failed(request)) {
    task.exception_ = FailureText(request);
  } else if (operation.kind == Kind::Upload) {
    // Guarantees a last report at the full size, even if no frame saw the final bytes go. A failed
    // upload gets no such report.
    if (operation.progress) operation.progress(operation.total, operation.total);
  } else {
    auto metadata = Json::Deserialize<ObjectMetadata>(request.downloadHandler()->text());
    const std::string tokens = metadata.value ? metadata.value->downloadTokens.value_or("") : "";
    // The tokens come as one comma-separated text: "t1,t2" gives "t1", and without a comma find
    // returns npos and the whole text is taken.
    const std::string first = tokens.substr(0, tokens.find(','));
    if (first.empty()) {
      task.exception_ = "StorageException: the object has no download token";
    } else {
      task.result_ = operation.objectUrl + "?alt=media&token=" + first;
    }
  }
  // Set last, so whoever sees IsDone also sees the final result or failure text.
  task.done_ = true;
}

}  // namespace KestrionCommons::Firebase::Storage
