/*
 * Sends records, deletions and single attribute values to the database as JSON and reports the
 * outcome through callbacks. Record writes build a path, serialize the model and go through Write,
 * which accepts empty callbacks. Attribute writes first read the stored value together with its
 * entity tag and send that tag back with the new value, so a change made in between is refused
 * instead of overwritten. WriteVideoAttribute tries this once with a given value, while
 * UpdateVideoAttribute computes the value from the stored one and tries again, up to a fixed
 * number of writes, when another writer got there first.
 */
#include <memory>

#include "backend/database/firebase_database_orvovr.h"
#include "engine/core/log.h"

namespace KestrionCommons::Firebase::Database {
namespace {

using Client = FirebaseDatabaseOrvovr;

// The id is joined on directly, so the sector has to end in a slash. A record write needs the id
// set: without it the path names the sector itself.
std::string ContentPath(const std::string& sector, const std::optional<std::string>& id) {
  return Client::ORVOVR_CONTENT_DB + sector + id.value_or("") + Client::JSON_END;
}

std::string MediaRecordPath(const std::optional<std::string>& id) {
  return Client::ORVOVR_MEDIAADD_DB + id.value_or("") + Client::JSON_END;
}

// For video v7 and field "views" the path ends in "en-US/v7/views/.json". The language is fixed
// here, so attributes stored under another language cannot be reached.
std::string AttributePath(const std::string& videoId, const std::string& field) {
  return Client::ORVOVR_CONTENT_DB + Client::VIDEO_SECTOR + "en-US/" + videoId + "/" + field + "/" + Client::JSON_END;
}

// A record write whose failure hands on the server's error body.
void Write(Client& client, const std::string& path, const std::string& method, std::string body, OnResponse onSuccess,
           OnText onFailure, std::string idToken) {
  client.WriteToDatabase(
      path, std::move(body), method,
      [onSuccess](const FirebaseResponse& reply) {
        if (onSuccess) onSuccess(reply);
      },
      [onFailure](const FirebaseResponse& reply) {
        if (onFailure) onFailure(reply.response);
      },
      std::nullopt, std::move(idToken));
}

// The count plus one in the form it is stored in: other clients read a text count as a text.
std::optional<std::string> Increment(const std::string& current) {
  // A count that was never written reads as null.
  if (current == "null") return "1";
  // Returning nothing makes ConditionalUpdate::Attempt stop and report failure, so a stored value
  // that does not read as a whole number is left as it is.
  auto parsed = Json::Deserialize<int64_t>(current);
  if (parsed.failed() || !parsed.value) return std::nullopt;
  const std::string raised = std::to_string(*parsed.value + 1);
  std::string error;
  // The parsed number no longer tells how it was stored, so the text is parsed once more: 7
  // becomes 8, and a quoted "7" becomes a quoted "8".
  const auto stored = Json::Parse(current, error);
  return stored && stored->is_string() ? Json::Dump(Json::Value(raised)) : raised;
}

}  // namespace

// The success callback gets a FirebaseResponse read out of the echoed body, not the reply of the
// request itself. If the body yields no value, as with "null", neither callback runs.
void FirebaseDatabaseOrvovr::Writetag(const Model::Tagadd& data, OnResponse onSuccess, OnText onFailure,
                                      std::string idToken) {
  Write(
      *this, ContentPath(TAGSADD_SECTOR, data.id), "PUT", Serialize(data),
      [onSuccess](const FirebaseResponse& reply) {
        auto parsed = Deserialize<FirebaseResponse>(reply.response);
        if (parsed.value && onSuccess) onSuccess(*parsed.value);
      },
      std::move(onFailure), std::move(idToken));
}

void FirebaseDatabaseOrvovr::WriteImage360(const Model::Image360& data, OnResponse onSuccess, OnText onFailure,
                                           std::string idToken) {
  Write(*this, ContentPath(IMAGESADD_SECTOR, data.id), "PUT", Serialize(data), std::move(onSuccess),
        std::move(onFailure), std::move(idToken));
}

// PATCH changes just the keys present in the body, whereas the PUT of WriteImage360 replaces the
// whole record.
void FirebaseDatabaseOrvovr::UpdateImage360(const Model::Image360& data, OnResponse onSuccess, OnText onFailure,
                                            std::string idToken) {
  Write(*this, ContentPath(IMAGESADD_SECTOR, data.id), "PATCH", Serialize(data), std::move(onSuccess),
        std::move(onFailure), std::move(idToken));
}

// The id in the path alone selects what is removed. Media records belonging to the image stay
// until DeleteMediaImage is called for them.
void FirebaseDatabaseOrvovr::DeleteImage360(const Model::Image360& data, OnResponse onSuccess, OnText onFailure,
                                            std::string idToken) {
  Write(*this, ContentPath(IMAGESADD_SECTOR, data.id), "DELETE", Serialize(data), std::move(onSuccess),
        std::move(onFailure), std::move(idToken));
}

void FirebaseDatabaseOrvovr::Writeauthor(const Model::Author& data, OnResponse onSuccess, OnText onFailure,
                                         std::string idToken) {
  Write(*this, ContentPath(AUTHORS_SECTOR, data.id), "PUT", Serialize(data), std::move(onSuccess),
        std::move(onFailure), std::move(idToken));
}

// Null data returns at once without calling either callback. The record is serialized during the
// call, while the captured pointer keeps the object alive for the listeners of uploadmedia, which
// run once the record is stored and before onSuccess.
void FirebaseDatabaseOrvovr::WriteImage(std::shared_ptr<Model::Media> data, OnResponse onSuccess, OnText onFailure,
                                        std::string idToken) {
  if (!data) return;
  Write(
      *this, MediaRecordPath(data->id), "PUT", Serialize(*data),
      [data, onSuccess](const FirebaseResponse& reply) {
        uploadmedia.Invoke(data);
        if (onSuccess) onSuccess(reply);
      },
      std::move(onFailure), std::move(idToken));
}

// Stores to the same place as WriteImage; the difference is the event raised, which decides which
// listeners get the media.
void FirebaseDatabaseOrvovr::Updateprofileimages(std::shared_ptr<Model::Media> data, OnResponse onSuccess,
                                                 OnText onFailure, std::string idToken) {
  if (!data) return;
  Write(
      *this, MediaRecordPath(data->id), "PUT", Serialize(*data),
      [data, onSuccess](const FirebaseResponse& reply) {
        uploadProfilemedia.Invoke(data);
        if (onSuccess) onSuccess(reply);
      },
      std::move(onFailure), std::move(idToken));
}

// Starts three independent deletions, thumbnail first, without waiting for one before the next.
// The callbacks are copied into each, so a caller sees three outcomes in total, possibly a mix of
// successes and failures.
void FirebaseDatabaseOrvovr::DeleteMediaImage(const std::string& image360id, const std::string& image360monoid,
                                              const std::string& thumbnailid, OnResponse onSuccess, OnText onFailure,
                                              std::string idToken) {
  for (const std::string* id : {&thumbnailid, &image360monoid, &image360id}) {
    Write(*this, MediaRecordPath(*id), "DELETE", thumbnailid, onSuccess, onFailure, idToken);
  }
}

// The data is sent as it stands, so it must already be JSON; a text value brings its own quotes.
// When the read fails, neither callback runs.
void FirebaseDatabaseOrvovr::WriteVideoAttribute(std::string data, std::string videoId, std::string field,
                                                 OnResponse onSuccess, OnResponse onFailure, std::string idToken) {
  const std::string path = AttributePath(videoId, field);
  // The reply arrives later, when this component may be gone. The reference then gives null and
  // the write is dropped without a callback.
  const engine::Ref<FirebaseDatabaseOrvovr> self(*this);
  GetFromDatabase(
      path,
      [self, path, data, videoId, field, onSuccess, onFailure, idToken](const FirebaseResponse& read) {
        auto* live = self.Get();
        if (live == nullptr) return;
        const std::string etag = GetEtag(read);
        if (etag.empty()) {
          engine::Log::Info("NO etag received");
          if (onFailure) onFailure(read);
          return;
        }
        // If-Match lets the server store the data only while the value still has the tag that was
        // read. There is no second try: a refusal goes straight to onFailure.
        live->WriteToDatabase(
            path, data, "PUT",
            [videoId, field, onSuccess](const FirebaseResponse& written) {
              engine::Log::Info("Updated ok " + field + " of " + videoId);
              if (onSuccess) onSuccess(written);
            },
            [onFailure](const FirebaseResponse& rejected) {
              if (onFailure) onFailure(rejected);
            },
            HeaderMap{{"If-Match", etag}}, idToken);
      },
      [](const std::string&) {}, HeaderMap{{"X-Firebase-ETag", "true"}}, idToken);
}

namespace {

// One read, compute and write cycle with its retries. The callbacks of the pending request hold
// the shared pointer that keeps it alive, so it must be created with make_shared, or
// shared_from_this throws.
struct ConditionalUpdate : std::enable_shared_from_this<ConditionalUpdate> {
  engine::Ref<Client> client;
  std::string path;
  Client::ComputeValue compute;
  OnResponse onSuccess;
  OnResponse onFailure;
  std::string idToken;
  // Counts writes sent, not reads.
  int attempts = 0;

  void Read() {
    Client* live = client.Get();
    if (live == nullptr) return;
    auto self = shared_from_this();
    live->GetFromDatabase(
        path, [self](const FirebaseResponse& read) { self->Attempt(read.response, Client::GetEtag(read), read); },
        [](const std::string&) {}, HeaderMap{{"X-Firebase-ETag", "true"}}, idToken);
  }

  // The value and the tag must come from the same reply, either the read or a rejection. That
  // reply, basis, is what onFailure receives if no write can be made.
  void Attempt(const std::string& current, const std::string& etag, const FirebaseResponse& basis) {
    Client* live = client.Get();
    if (live == nullptr) return;
    if (etag.empty()) {
      engine::Log::Info("NO etag received");
      if (onFailure) onFailure(basis);
      return;
    }
    // Runs again for every attempt, so compute should depend on the value passed in and tolerate
    // repeated calls.
    const auto value = compute(current);
    if (!value) {
      engine::Log::Info("Conditional write of " + path + " given up: the stored value cannot be updated");
      if (onFailure) onFailure(basis);
      return;
    }
    ++attempts;
    auto self = shared_from_this();
    live->WriteToDatabase(
        path, *value, "PUT",
        [self](const FirebaseResponse& written) {
          engine::Log::Info("Updated ok " + self->path);
          if (self->onSuccess) self->onSuccess(written);
        },
        [self](const FirebaseResponse& rejected) { self->Rejected(rejected); }, HeaderMap{{"If-Match", etag}},
        idToken);
  }

  void Rejected(const FirebaseResponse& rejected) {
    // Only a failed precondition means that the value changed meanwhile. Other errors would not be
    // cured by a newer value and end the update.
    if (rejected.responseCode != Client::HTTP_PRE_CONDITION_FAILED) {
      if (onFailure) onFailure(rejected);
      return;
    }
    if (attempts >= Client::kMaxConditionalAttempts) {
      engine::Log::Info("Conditional write of " + path + " given up after " + std::to_string(attempts) +
                        " changes by others");
      if (onFailure) onFailure(rejected);
      return;
    }
    // The rejection carries the value now stored and, from the database, its tag; without a tag, read again.
    const std::string etag = Client::GetEtag(rejected);
    if (etag.empty()) {
      Read();
    } else {
      Attempt(rejected.response, etag, rejected);
    }
  }
};

}  // namespace

// The compute function receives the stored JSON text and returns the new JSON text, or nothing to
// give up. If the component disappears or a read fails, the update ends without a callback.
void FirebaseDatabaseOrvovr::UpdateVideoAttribute(std::string videoId, std::string field, ComputeValue compute,
                                                  OnResponse onSuccess, OnResponse onFailure, std::string idToken) {
  auto update = std::make_shared<ConditionalUpdate>();
  update->client = engine::Ref<FirebaseDatabaseOrvovr>(*this);
  update->path = AttributePath(videoId, field);
  update->compute = std::move(compute);
  update->onSuccess = std::move(onSuccess);
  update->onFailure = std::move(onFailure);
  update->idToken = std::move(idToken);
  update->Read();
}

// If two callers both read 12, one stores 13; the other is refused, gets 13 with the refusal and
// stores 14, so no view is lost.
void FirebaseDatabaseOrvovr::IncrementVideoViews(std::string videoId, OnResponse onSuccess, OnResponse onFailure,
                                                 std::string idToken) {
  UpdateVideoAttribute(std::move(videoId), "views", Increment, std::move(onSuccess), std::move(onFailure),
                       std::move(idToken));
}

}  // namespace KestrionCommons::Firebase::Database
