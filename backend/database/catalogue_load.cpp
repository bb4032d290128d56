/*
 * Loads the catalogue from the database and falls back to the copies in local storage.
 * StartDatabaseQueries starts the reads; each goes through Read, which sends the request and leads
 * the answer to OnReply or OnFailed, and the success callbacks start the reads that must wait for
 * an earlier one. The client's members hold the result, catalogueReadsUnderWay counts the open
 * reads so that preferences are saved when none is left, and isInitialized marks a load that
 * reached the categories. Start has to run before a change of the connection can trigger a load.
 */
#include <memory>
#include <vector>

#include "backend/database/catalogue_collections.h"
#include "backend/database/firebase_database_orvovr.h"
#include "engine/services/preferences.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/web/web_request.h"
#include "foundation/constants.h"
#include "foundation/internet_controller.h"

namespace KestrionCommons::Firebase::Database {
namespace {

using detail::Collection;
using detail::CollectionId;
using detail::CollectionOf;
using detail::Fallback;
using detail::FillResult;
using Utils::Constants;
using Utils::InternetController;

void LogNothingFound(const Collection& collection, CollectionId id, const std::string& error) {
  std::string line = std::string("No ") + collection.chainWord + " found on db";
  if (id == detail::kQuestionaires && !error.empty()) line += " " + error;
  engine::Log::Info(line);
}

// Fills the member from the stored copy; false when there is none or it does not parse.
bool FillFromStored(FirebaseDatabaseOrvovr& client, CollectionId id) {
  const Collection& collection = CollectionOf(id);
  if (!client.IsInLocalStorage(collection.key)) return false;
  const std::string stored = client.GetLocal(collection.key);
  std::string error;
  const FillResult result = collection.fill(client, stored, error);
  if (result == FillResult::Unparseable) LogNothingFound(collection, id, error);
  return result == FillResult::Filled;
}

// The row's fallback decides which callback runs: onSuccess only for StoredThenSuccess when the
// stored copy filled the member, onFailure only for FailureThenStored.
void OnFailed(FirebaseDatabaseOrvovr& client, CollectionId id, const std::string& failure, const OnText& onSuccess,
              const OnText& onFailure) {
  const Collection& collection = CollectionOf(id);
  const std::string errorLine = "Error receiving " + collection.path + " " + failure;
  switch (collection.fallback) {
    case Fallback::StoredThenSuccess:
      if (client.IsInLocalStorage(collection.key)) {
        engine::Log::Info("Getting local data");
        if (FillFromStored(client, id)) {
          // The caller gets the stored text as if it had just arrived, which lets the chain of
          // reads go on offline.
          if (onSuccess) onSuccess(client.GetLocal(collection.key));
          return;
        }
      }
      // Reached when no stored copy could be used; neither callback runs, so reads waiting on this
      // one do not start.
      engine::Log::Info(errorLine);
      return;
    case Fallback::FailureThenStored:
      if (id == detail::kCountries) engine::Log::Info(errorLine);
      // The caller hears of the failure before the stored copy is filled in, so at that moment the
      // member still has its earlier contents.
      if (onFailure) onFailure(failure);
      FillFromStored(client, id);
      return;
    case Fallback::StoredSilently:
      engine::Log::Info(errorLine);
      engine::Log::Info("Getting local data");
      FillFromStored(client, id);
      return;
  }
}

void OnReply(FirebaseDatabaseOrvovr& client, CollectionId id, const std::string& text, const OnText& onSuccess,
             const OnText& onFailure) {
  const Collection& collection = CollectionOf(id);
  std::string error;
  const FillResult result = collection.fill(client, text, error);
  if (result == FillResult::Unparseable) {
    // Not the database's JSON (an error page, a cut reply): the stored copy serves as for a failed read.
    LogNothingFound(collection, id, error);
    OnFailed(client, id, error, onSuccess, onFailure);
    return;
  }
  if (result == FillResult::Nothing) {
    // Nothing still counts as an answer: the member and the stored copy stay as they were, but
    // onSuccess runs below and the chain goes on.
    LogNothingFound(collection, id, error);
  } else if (client.GetLocal(collection.key) != text) {
    client.SaveLocal(collection.key, text);
  }
  if (id == detail::kMapCategories && result == FillResult::Filled) {
    engine::Log::Info("MapCategory parsed " + std::to_string(client.mapcategoryCollection.size()));
  }
  if (onSuccess) onSuccess(text);
  // Raised after onSuccess, and also when the reply held nothing.
  if (id == detail::kExperiences) client.ExperiencesReceived.Invoke(client.Experiences());
}

// Thousands of metadata reads are topped up once a frame to this many requests in flight: enough
// that the web service has the next read waiting whenever a connection frees between frames, few
// enough that the waiting requests and their routines stay a small fixed cost.
constexpr std::size_t kMetadataReadsInFlight = 256;

// Runs on the client, so it stops with it.
engine::Routine RequestMetadata(FirebaseDatabaseOrvovr* client, std::vector<std::string> files) {
  const auto& web = engine::WebRequestService::Current();
  std::size_t next = 0;
  while (true) {
    // The count is the service's, so its other requests use up the limit too. With 600 files and
    // 56 requests already in flight, the first pass starts 200 reads if none ends meanwhile; the
    // rest wait for later frames.
    while (next < files.size() && web.InFlight() < kMetadataReadsInFlight) {
      client->GetVideoMetadata(files[next++], {}, [](const std::string& failure) { engine::Log::Info(failure); });
    }
    // Ends when the last read has been started, not when it has been answered.
    if (next == files.size()) co_return;
    co_await engine::NextFrame();
  }
}

// After a read's callbacks, which may start the chain's next reads.
void ReadFinished(FirebaseDatabaseOrvovr& client) {
  // Reads started by a callback are counted before the finished one is taken off. When media
  // answers as the only open read, its callback raises the count from 1 to 6 and this brings it to
  // 5, so nothing is saved in the middle of the chain.
  if (--client.catalogueReadsUnderWay == 0) engine::Preferences::Save();
}

void Read(FirebaseDatabaseOrvovr& client, CollectionId id, OnText onSuccess, OnText onFailure) {
  // The callbacks may run after the client is gone, so they hold a Ref and do nothing when Get()
  // gives null.
  const engine::Ref<FirebaseDatabaseOrvovr> self(client);
  // Paired with the decrement in ReadFinished: the count is right only if each request ends in
  // exactly one of the two callbacks.
  ++client.catalogueReadsUnderWay;
  client.GetFromDatabase(
      CollectionOf(id).path,
      [self, id, onSuccess, onFailure](const FirebaseResponse& reply) {
        auto* live = self.Get();
        if (live == nullptr) return;
        OnReply(*live, id, reply.response, onSuccess, onFailure);
        ReadFinished(*live);
      },
      [self, id, onSuccess, onFailure](const std::string& failure) {
        auto* live = self.Get();
        if (live == nullptr) return;
        OnFailed(*live, id, failure, onSuccess, onFailure);
        ReadFinished(*live);
      });
}

}  // namespace

void FirebaseDatabaseOrvovr::GetCountries(OnText onSuccess, OnText onFailure) {
  Read(*this, detail::kCountries, std::move(onSuccess), std::move(onFailure));
}
void FirebaseDatabaseOrvovr::GetAuthors(OnText onSuccess, OnText onFailure) {
  Read(*this, detail::kAuthors, std::move(onSuccess), std::move(onFailure));
}
void FirebaseDatabaseOrvovr::GetMapCategory(OnText onSuccess, OnText onFailure) {
  Read(*this, detail::kMapCategories, std::move(onSuccess), std::move(onFailure));
}
// The failure callback is dropped here and in the getters below, because the fallbacks of their
// rows do not use it.
void FirebaseDatabaseOrvovr::GetTags(OnText onSuccess, OnText) { Read(*this, detail::kTags, std::move(onSuccess), {}); }
void FirebaseDatabaseOrvovr::GetQuestionaires(OnText onSuccess, OnText) {
  Read(*this, detail::kQuestionaires, std::move(onSuccess), {});
}
void FirebaseDatabaseOrvovr::GetMedia(OnText onSuccess, OnText) { Read(*this, detail::kMedia, std::move(onSuccess), {}); }
void FirebaseDatabaseOrvovr::GetExperiences(OnText onSuccess, OnText) {
  Read(*this, detail::kExperiences, std::move(onSuccess), {});
}
void FirebaseDatabaseOrvovr::GetImages(OnText onSuccess, OnText) { Read(*this, detail::kImages, std::move(onSuccess), {}); }
void FirebaseDatabaseOrvovr::GetMeshes3D(OnText onSuccess, OnText) {
  Read(*this, detail::kMeshes, std::move(onSuccess), {});
}
void FirebaseDatabaseOrvovr::GetTrackerImages(OnText onSuccess, OnText) {
  Read(*this, detail::kTrackerImages, std::move(onSuccess), {});
}
void FirebaseDatabaseOrvovr::GetVideos(OnText onSuccess, OnText) { Read(*this, detail::kVideos, std::move(onSuccess), {}); }
void FirebaseDatabaseOrvovr::GetCategories(OnText onSuccess, OnText) {
  Read(*this, detail::kCategories, std::move(onSuccess), {});
}

// Countries, authors, map categories, tags and questionaires are independent; the rest wait for
// media. The lambdas can use this because Read runs them only after finding the client still
// there.
void FirebaseDatabaseOrvovr::StartDatabaseQueries() {
  GetCountries();
  GetAuthors();
  GetMapCategory();
  GetTags();
  GetQuestionaires();
  GetMedia([this](const std::string&) {
    GetExperiences();
    GetImages([this](const std::string&) { Images360Received.Invoke(Images360()); });
    GetMeshes3D([this](const std::string&) { Mesh3DReceived.Invoke(Mesh3D()); });
    GetTrackerImages([this](const std::string&) { TrackerImageReceived.Invoke(TrackerImage()); });
    GetVideos([this](const std::string&) {
      // Categories wait for videos, so that both events below are raised after both reads.
      GetCategories([this](const std::string&) {
        CategoriesReceived.Invoke(CategoriesWithVideos());
        VideosReceived.Invoke(Videos());
        // A chain that stops earlier does not get here, and while the flag is unset the next
        // connection change tries again.
        isInitialized = true;
      });
      UpdateAllVideosMetadata();
    });
  });
}

void FirebaseDatabaseOrvovr::TryUpdateDatabaseLocal() {
  InternetController* probe = InternetController::Instance();
  // Unlike UpdateDatabaseLocal, this asks the controller first; without a controller nothing is
  // loaded.
  if (probe != nullptr && probe->ActivityNeedAndHasInternet(true)) StartDatabaseQueries();
}

void FirebaseDatabaseOrvovr::UpdateDatabaseLocal() { StartDatabaseQueries(); }

// Categories are the last read of the chain, so their stored copy shows that a load once got that
// far.
bool FirebaseDatabaseOrvovr::DataDownloaded() { return IsInLocalStorage(Constants::LOCAL_KEY_CATEGORIES); }

engine::Routine FirebaseDatabaseOrvovr::DataDownloadedRoutine() {
  co_await engine::Seconds(0.5f);
  const bool downloaded = DataDownloaded();
  engine::Log::Info(std::string("Data downloaded ") + engine::Log::Bool(downloaded));
  if (!downloaded) {
    if (InternetController* probe = InternetController::Instance()) probe->ActivityNeedAndHasInternet(true);
  }
}

void FirebaseDatabaseOrvovr::OnInternetStateChanged(bool isConnected) {
  engine::Log::Info(std::string("INTERNET CHANGED ") + engine::Log::Bool(isConnected));
  if (!isConnected) {
    engine::Log::Info("No internet connection found");
    return;
  }
  // After a complete load a reconnect does not read everything again; the refresh is left to
  // OnApplicationFocus.
  if (isInitialized) return;
  engine::Log::Info("Start queries");
  TryUpdateDatabaseLocal();
}

void FirebaseDatabaseOrvovr::OnApplicationFocus(bool hasFocus) {
  if (hasFocus && isInitialized && DataDownloaded()) TryUpdateDatabaseLocal();
}

void FirebaseDatabaseOrvovr::Start() {
  InternetController* probe = InternetController::Instance();
  if (probe == nullptr) {
    engine::Log::Info("Internet controller not found");
    return;
  }
  probe->InternetStateChange.AddListener(this, &FirebaseDatabaseOrvovr::OnInternetStateChanged);
  StartRoutine(DataDownloadedRoutine());
}

void FirebaseDatabaseOrvovr::UpdateAllVideosMetadata() {
  std::vector<std::string> files;
  for (const auto& video : Videos()) {
    for (const auto& file : {video->MediaFileHD(), video->MediaFileSD()}) {
      // A video adds up to two files: one with only an SD file adds one, one with neither adds
      // none.
      if (file && !file->empty()) files.push_back(*file);
    }
  }
  StartRoutine(RequestMetadata(this, std::move(files)));
}

// These reads do not pass through Read, so catalogueReadsUnderWay does not count them.
void FirebaseDatabaseOrvovr::GetVideoMetadata(std::string url,
                                              std::function<void(std::shared_ptr<Model::VideoMetadata>)> onSuccess,
                                              OnText) {
  const engine::Ref<FirebaseDatabaseOrvovr> self(*this);
  GetFromStorage(
      url,
      [self, url, onSuccess](const FirebaseResponse& reply) {
        auto* live = self.Get();
        if (live == nullptr) return;
        auto parsed = Json::Deserialize<std::shared_ptr<Model::VideoMetadata>>(reply.response);
        // A reply that does not parse and one without a value end alike: the stored copy is not
        // touched and onSuccess does not run.
        if (parsed.failed() || !parsed.value) {
          engine::Log::Info("No meta found for video url " + url);
          return;
        }
        const std::string key = std::string(Constants::LOCAL_VIDEOS_META) + url;
        if (live->GetLocal(key) != reply.response) live->SaveLocal(key, reply.response);
        if (onSuccess) onSuccess(*parsed.value);
      },
      [url](const std::string&) { engine::Log::Info("Error receiving meta for url " + url); });
}

}  // namespace KestrionCommons::Firebase::Database
