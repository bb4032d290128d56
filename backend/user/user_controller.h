#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/database/firebase_response.h"  // collections block
#include "backend/json/schema.h"
#include "backend/model/activity.h"
#include "backend/model/author.h"  // collections block
#include "backend/model/tokens.h"
#include "backend/model/user.h"
#include "backend/model/video.h"  // collections block
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "foundation/custom_event.h"

namespace engine {
class SecretStore;
}

namespace KestrionCommons::Controllers {

// The signed-in user: the record, its tokens, the activity cache and the videos marked for synced
// playback; restores the stored user at scene start, signs users in, up and out and keeps the id
// token fresh. Single instance. Its parts: user_controller_core.cpp (members, stored state,
// whole-record write), user_controller_flows.cpp (sign-in and the other flows),
// user_controller_activity.cpp (activity log).
class UserController : public engine::Component {
 public:
  using User = Firebase::Model::User;
  using Activity = Firebase::Model::Activity;
  using Token = Firebase::Response::Token;
  using RefreshTokenRecord = Firebase::Response::RefreshToken;
  using TextCallback = std::function<void(const std::string&)>;
  using UserCallback = std::function<void(std::shared_ptr<User>)>;

  static inline engine::Ref<UserController> instance;
  static UserController* Instance() { return instance.Get(); }

  std::shared_ptr<User> currentUser;
  std::shared_ptr<Token> idToken;
  std::shared_ptr<RefreshTokenRecord> refreshToken;
  Firebase::Json::OrderedMap<std::shared_ptr<Activity>> userActivities;
  Firebase::Json::OrderedMap<std::string> videosSynced;

  CustomEvent<std::shared_ptr<User>> OnUserSignIn;
  CustomEvent<> OnUserNotAutoLogin;
  CustomEvent<> OnLogoutEvent;
  CustomEvent<std::string> LoginError;
  CustomEvent<std::string> RegisterError;
  CustomEvent<std::shared_ptr<Activity>> ActivityReceived;

  // The current UTC time, for token lifetimes and the token check; tests give their own.
  std::function<Firebase::Json::DateTime()> utcClock = Firebase::Json::UtcNow;

  UserController();
  ~UserController() override;

  const std::shared_ptr<User>& CurrentUser() const { return currentUser; }
  // The token texts; empty when none is held.
  std::string IdToken() const;
  std::string RefreshToken() const;

  // --- Core.
  // The record in memory; the stored one is loaded first when none is in memory.
  std::shared_ptr<User> GetUser();
  void SaveUserInPrefs(const User& user);
  void UpdateUser();

  // --- Flows.
  void NofityFoundLocalUser(std::shared_ptr<User> user);
  void FirebaseLogin(std::string email, std::string password, TextCallback onSuccess = {}, TextCallback onError = {});
  void FirebaseRegister(std::string email, std::string password, std::string firstname, std::string lastname,
                        std::string companyorschool, std::string learningarea, bool NewsUpdate,
                        TextCallback Success = {}, TextCallback Error = {});
  void FirebaseResetPassword(std::string email, TextCallback onSuccess, TextCallback onFailure);
  void firebasedeleteAccount(TextCallback Success = {}, TextCallback Error = {});
  void FirebaseGetUser(std::string localID, UserCallback onSuccess, TextCallback onError, std::string idToken);
  void UpdateUserFromFirebase(UserCallback onSuccess = {}, TextCallback onError = {});
  virtual void Logout();
  void ClearAllData();

  // --- Activity log.
  void WriteNewActivity(std::string activityName, int32_t progress, TextCallback onSuccess = {},
                        TextCallback onFailure = {});
  void GetUserActivityLog();

  // >>> collections block (user_controller_collections.cpp)
  using Author = Firebase::Model::Author;
  using Image360 = Firebase::Model::Image360;
  using Video = Firebase::Model::Video;
  using ScenarioDatabase = Firebase::Model::Scenarios::ScenarioDatabase;
  using ResponseCallback = std::function<void(const Firebase::Database::FirebaseResponse&)>;
  template <class V>
  using Map = Firebase::Json::OrderedMap<V>;

  // The phone front end's author look-up (its page hub) and tag entry (its upload screen); each sets
  // its hook when it starts. Without the hub no local author is listed; without the upload screen no
  // tag can be written.
  std::function<std::shared_ptr<Author>(const std::string& id)> getAuthors;
  std::function<void(std::string title, ResponseCallback onSuccess, TextCallback onError, std::string idToken)>
      addTagEntry;

  // Changes of the record end with a write of the whole record; without a user they only log "no user".
  void AddFavoriteVideo(const std::string& id);
  void AddFavoriteImage(const std::string& id);
  void AddLocalAuthor(const std::string& id);
  // False, and nothing written, only when no user is held.
  bool RemoveFromFavourites(const std::string& id);
  bool IsVideoInFavourites(const std::string& id) const;
  Map<std::string> GetFavourites();
  std::optional<std::vector<std::shared_ptr<Author>>> getlocalauthors();
  std::optional<std::vector<std::shared_ptr<Image360>>> getuploadedimages();
  void AddMyUploadImages(const std::string& id, std::shared_ptr<Image360> image);
  bool IsImageInMyuploads(const std::string& id) const;
  Map<std::shared_ptr<Image360>> Getmyuploads();
  bool RemovefromMyImageUploads(const std::string& id);
  void AddProfilePicture(const std::string& id);
  std::optional<std::string> checkforProfilePicture() const;
  void AddBackgroundPicture(const std::string& id);
  std::optional<std::string> checkforBackgroundPicture() const;
  // The synced-video marks stay on the device (the file "user_synced_vids").
  void AddSyncedVideo(const std::string& id);
  bool IsVideoSynced(const std::string& id) const;
  bool RemoveFromSynced(const std::string& id);
  std::vector<std::shared_ptr<Video>> GetSyncedVideos() const;
  // The star rating is display only.
  int32_t GetStars(const std::string& id) const;
  void UpdateStars(int32_t starCount, const std::string& id);
  std::shared_ptr<ScenarioDatabase> GetScenario(const std::string& id) const;
  // The outcome shows in the log ("Tag_Added" / "Tag_NOT_Added") and on the upload screen;
  // onSuccess and onFailure are not called.
  void WriteNewTag(std::string title, TextCallback onSuccess = {}, TextCallback onFailure = {});
  // <<< collections block

 protected:
  void Awake() override;
  void Start() override;

  // --- Core.
  void UpdateUser(std::shared_ptr<User> userObject);
  void WriteDatabaseUser(std::shared_ptr<User> user, TextCallback onSuccess, TextCallback onFailure);
  virtual void LoadLocalUser();
  void StoreTokens(std::string id, std::string refresh, float expires);

  // --- Flows.
  virtual engine::Routine SceneStartRoutine();
  void SaveLoginAndNotify(std::shared_ptr<User> user);
  // A record read from the database becomes the current user and the stored copy.
  void AdoptUserRecord(std::shared_ptr<User> user);
  void OnLoginError(std::string error);
  void RequestRefreshToken();

  // --- Activity log.
  void SaveActivityLocal();

 private:
  engine::Routine TokenCheck();
  bool TokenExpired() const;
  void GetActivitiesRecursive(std::vector<std::string> remaining, std::size_t index);
  // The five stored items of the signed-in user: preference entry, three files, two secrets.
  void DeleteStoredUser();
  engine::SecretStore& Secrets();

  // Whole-record writes go out one at a time: replies may come back in any order, and an older
  // echo answering last would overwrite the newer record in the database and the user file. Each
  // write carries the token of the session that asked for it, so one asked for before a sign-out
  // still lands after it.
  struct PendingUserWrite {
    std::shared_ptr<User> user;
    std::string token;
    std::vector<TextCallback> onSuccess;
    std::vector<TextCallback> onFailure;
  };
  void SendUserWrite(PendingUserWrite write);
  void SendPendingUserWrite();

  std::unique_ptr<engine::SecretStore> secrets_;
  int refreshesInFlight_ = 0;
  bool userWriteInFlight_ = false;
  // In order; only the latest record of one account needs to follow, so a waiting write of the same
  // account takes the newer record over.
  std::deque<PendingUserWrite> pendingUserWrites_;
};

}  // namespace KestrionCommons::Controllers
