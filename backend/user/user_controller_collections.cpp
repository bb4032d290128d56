// UserController: the collections of the signed-in user's record and the device-local synced-video marks.
#include <algorithm>
#include <utility>

#include "backend/library/content_library.h"
#include "backend/database/firebase_database_orvovr.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "foundation/constants.h"
#include "foundation/file_controller.h"

namespace KestrionCommons::Controllers {

namespace {

using Firebase::Database::FirebaseDatabaseOrvovr;
using Utils::Constants;
namespace Json = Firebase::Json;

constexpr const char* kNoUser = "no user";

// Creates the empty container on first use, so a caller can add to a member the record has not
// held yet. The reference points into the record itself, so an edit through it changes the record.
template <class V>
V& Present(std::optional<V>& member) {
  if (!member) member.emplace();
  return *member;
}

// An absent map counts as an empty one.
bool Holds(const std::optional<Json::OrderedMap<std::string>>& map, const std::string& id) {
  return map && map->Contains(id);
}

// Answers with the oldest entry, since the Add methods append: after "p1", "p2", "p1" it is "p1".
// An absent list and an empty one both give nothing.
std::optional<std::string> FirstEntry(const std::optional<std::vector<std::string>>& list) {
  if (!list || list->empty()) return std::nullopt;
  return list->front();
}

// Keeps the first record of every id, in the given order.
template <class R>
void AppendDistinct(std::vector<std::shared_ptr<R>>& result, std::shared_ptr<R> record) {
  // A look-up that found nothing adds no entry. Ids are optionals and two empty ones compare
  // equal, so of several records without an id only the first is kept.
  if (!record) return;
  const bool seen = std::any_of(result.begin(), result.end(), [&](const auto& kept) { return kept->id == record->id; });
  if (!seen) result.push_back(std::move(record));
}

// Rewrites the whole map on each call. A failed write is only logged, and the marks in memory stay
// changed until a later save or a reload.
void SaveSynced(const Json::OrderedMap<std::string>& marks) {
  std::string error;
  if (!Utils::FileController::WriteToBinaryFile(Constants::USER_SYNCED_VIDS_KEY, Json::ToStored(marks), false, &error)) {
    engine::Log::Error(std::string("The file ") + Constants::USER_SYNCED_VIDS_KEY + " could not be written: " + error);
  }
}

}  // namespace

// Changes the shared record in memory first and then sends the whole record, so a refused write
// leaves the favourite in place for the next one to carry. The id is both key and value, which
// makes the map serve as a set.
void UserController::AddFavoriteVideo(const std::string& id) {
  auto user = GetUser();
  if (!user) return engine::Log::Info(kNoUser);
  Present(user->FavoriteVideos).Set(id, id);
  UpdateUser(user);
}

void UserController::AddFavoriteImage(const std::string& id) {
  auto user = GetUser();
  if (!user) return engine::Log::Info(kNoUser);
  Present(user->FavoriteImages).Set(id, id);
  UpdateUser(user);
}

void UserController::AddLocalAuthor(const std::string& id) {
  auto user = GetUser();
  if (!user) return engine::Log::Info(kNoUser);
  Present(user->localauthors).Set(id, id);
  UpdateUser(user);
}

// True means there was a user to change, not that the id was found. The record is written even
// when nothing was erased.
bool UserController::RemoveFromFavourites(const std::string& id) {
  auto user = GetUser();
  if (!user) {
    engine::Log::Info(kNoUser);
    return false;
  }
  if (user->FavoriteVideos) user->FavoriteVideos->Erase(id);
  UpdateUser(user);
  return true;
}

// Reads currentUser directly because GetUser is not const and may load the stored record. Until
// that load has happened the answer is false.
bool UserController::IsVideoInFavourites(const std::string& id) const {
  return currentUser && Holds(currentUser->FavoriteVideos, id);
}

// Returns a copy, so editing the result does not change the record.
UserController::Map<std::string> UserController::GetFavourites() {
  auto user = GetUser();
  if (!user) return {};
  return user->FavoriteVideos.value_or(Map<std::string>{});
}

// No value means nobody is signed in; an empty list means there are no authors to show or no
// look-up to find them with.
std::optional<std::vector<std::shared_ptr<UserController::Author>>> UserController::getlocalauthors() {
  auto user = GetUser();
  if (!user) {
    engine::Log::Info(kNoUser);
    return std::nullopt;
  }
  std::vector<std::shared_ptr<Author>> authors;
  if (!user->localauthors) return authors;
  if (!getAuthors) {
    engine::Log::Info("No author look-up is set; no local authors are listed");
    return authors;
  }
  // The key only drives the look-up, and duplicates are judged by the id of the record found. If
  // "a1" and "a1-copy" both lead to an author with id "a1", one entry results.
  for (const auto& [id, ignored] : *user->localauthors) AppendDistinct(authors, getAuthors(id));
  return authors;
}

std::optional<std::vector<std::shared_ptr<UserController::Image360>>> UserController::getuploadedimages() {
  auto user = GetUser();
  if (!user) {
    engine::Log::Info(kNoUser);
    return std::nullopt;
  }
  std::vector<std::shared_ptr<Image360>> images;
  if (!user->localImageuploads || user->localImageuploads->empty()) {
    engine::Log::Info("NO local uploads created!");
    return images;
  }
  // The images sit in the record, so no look-up is needed. Keys "first" and "second" holding
  // images with the same id give one entry, that of "first".
  for (const auto& [id, image] : *user->localImageuploads) AppendDistinct(images, image);
  return images;
}

void UserController::AddMyUploadImages(const std::string& id, std::shared_ptr<Image360> image) {
  engine::Log::Info(id + " " + (image ? "Image360 " + image->id.value_or("") : std::string("null")));
  auto user = GetUser();
  if (!user) return engine::Log::Info(kNoUser);
  Present(user->localImageuploads).Set(id, std::move(image));
  UpdateUser(user);
}

// Asks for the key given to AddMyUploadImages, which may differ from the image's own id.
bool UserController::IsImageInMyuploads(const std::string& id) const {
  return currentUser && currentUser->localImageuploads && currentUser->localImageuploads->Contains(id);
}

// The map is copied but its pointers are shared, so changing an image through the result changes
// the user's record too.
UserController::Map<std::shared_ptr<UserController::Image360>> UserController::Getmyuploads() {
  auto user = GetUser();
  if (!user) return {};
  return user->localImageuploads.value_or(Map<std::shared_ptr<Image360>>{});
}

bool UserController::RemovefromMyImageUploads(const std::string& id) {
  auto user = GetUser();
  if (!user) {
    engine::Log::Info(kNoUser);
    return false;
  }
  if (user->localImageuploads) user->localImageuploads->Erase(id);
  UpdateUser(user);
  return true;
}

// Appends to a list, so unlike the favourites a repeated id is kept as a further entry.
void UserController::AddProfilePicture(const std::string& id) {
  auto user = GetUser();
  if (!user) return engine::Log::Info(kNoUser);
  Present(user->ProfilePicture).push_back(id);
  UpdateUser(user);
}

std::optional<std::string> UserController::checkforProfilePicture() const {
  return currentUser ? FirstEntry(currentUser->ProfilePicture) : std::nullopt;
}

void UserController::AddBackgroundPicture(const std::string& id) {
  auto user = GetUser();
  if (!user) return engine::Log::Info(kNoUser);
  Present(user->BackgroundPicture).push_back(id);
  UpdateUser(user);
}

std::optional<std::string> UserController::checkforBackgroundPicture() const {
  return currentUser ? FirstEntry(currentUser->BackgroundPicture) : std::nullopt;
}

void UserController::AddSyncedVideo(const std::string& id) {
  // A repeated mark returns here and costs no file write.
  if (videosSynced.Contains(id)) return;
  videosSynced.Set(id, id);
  SaveSynced(videosSynced);
}

bool UserController::IsVideoSynced(const std::string& id) const { return videosSynced.Contains(id); }

// The file is rewritten only when a mark was really removed; an unknown id is logged and gives
// false.
bool UserController::RemoveFromSynced(const std::string& id) {
  if (!videosSynced.Erase(id)) {
    engine::Log::Info("Video " + id + " does is not saved");
    return false;
  }
  SaveSynced(videosSynced);
  return true;
}

// Walks the catalogue instead of the marks, so the result has catalogue order. A mark whose video
// is not in the catalogue is skipped here but stays in videosSynced.
std::vector<std::shared_ptr<UserController::Video>> UserController::GetSyncedVideos() const {
  std::vector<std::shared_ptr<Video>> videos;
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (videosSynced.empty() || client == nullptr) return videos;
  for (auto& video : client->Videos()) {
    if (video && video->id && videosSynced.Contains(*video->id)) videos.push_back(std::move(video));
  }
  return videos;
}

int32_t UserController::GetStars(const std::string&) const { return 5; }

void UserController::UpdateStars(int32_t, const std::string&) {}

std::shared_ptr<UserController::ScenarioDatabase> UserController::GetScenario(const std::string& id) const {
  if (!currentUser || !currentUser->Scenarios) return nullptr;
  // Find gives a pointer to the stored entry, or null for an unknown id, so it is tested before it
  // is followed.
  const auto* found = currentUser->Scenarios->Find(id);
  return found ? *found : nullptr;
}

void UserController::WriteNewTag(std::string title, TextCallback, TextCallback) {
  if (!addTagEntry) {
    engine::Log::Error("The upload screen is missing; the tag cannot be written");
    engine::Log::Info("Tag_NOT_Added");
    return;
  }
  // The answer can arrive after the controller is gone, so the callback holds a Ref and asks it
  // again instead of using this.
  engine::Ref<UserController> self(this);
  addTagEntry(
      std::move(title),
      [self](const Firebase::Database::FirebaseResponse&) {
        if (auto* me = self.Get()) me->UpdateUser();
        engine::Log::Info("Tag_Added");
      },
      [](const std::string&) { engine::Log::Info("Tag_NOT_Added"); }, IdToken());
}

}  // namespace KestrionCommons::Controllers
