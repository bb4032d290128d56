// UserController: members, the stored user, tokens and the whole-record write.
#include <utility>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/user/user_controller.h"
#include "engine/services/app_paths.h"
#include "engine/core/log.h"
#include "engine/services/preferences.h"
#include "engine/services/secret_store.h"
#include "foundation/constants.h"
#include "foundation/file_controller.h"
#include "foundation/scene_component_extensions.h"

namespace KestrionCommons::Controllers {

namespace {

using Firebase::Database::FirebaseDatabaseOrvovr;
using Utils::Constants;
using Utils::FileController;
namespace Json = Firebase::Json;

// A stored object of type T, or nothing (logged) when the file is missing or unreadable.
template <class T>
std::optional<T> ReadStored(const char* name) {
  // A file that was never stored is an ordinary case and returns without a log line; read and
  // parse errors below are logged.
  if (!FileController::IsFileInCache(name)) return std::nullopt;
  std::string error;
  auto stored = FileController::ReadFromBinaryFile<nlohmann::json>(name, &error);
  if (!stored) {
    engine::Log::Error(std::string("The stored file ") + name + " could not be read: " + error);
    return std::nullopt;
  }
  auto parsed = Json::FromStored<T>(*stored);
  if (parsed.failed()) engine::Log::Error(std::string("The stored file ") + name + " is damaged: " + parsed.error);
  return std::move(parsed.value);
}

// A failure is logged and not reported back, so callers carry on with what they hold in memory.
template <class T>
void WriteStored(const char* name, const T& value) {
  std::string error;
  if (!FileController::WriteToBinaryFile(name, Json::ToStored(value), false, &error)) {
    engine::Log::Error(std::string("The file ") + name + " could not be written: " + error);
  }
}

}  // namespace

UserController::UserController() = default;
UserController::~UserController() = default;

void UserController::Awake() {
  Utils::RegisterOrDestroyNewcomer(*this, instance, "Error: attempt to create another instance of ");
}

// Gives an empty string both without a token record and for a record without text, so callers need
// no check of their own.
std::string UserController::IdToken() const { return idToken && idToken->token ? *idToken->token : std::string(); }

std::string UserController::RefreshToken() const {
  return refreshToken && refreshToken->token ? *refreshToken->token : std::string();
}

// The store is opened on first use and then kept, so all later token reads and writes go through
// the same one.
engine::SecretStore& UserController::Secrets() {
  if (!secrets_) {
    secrets_ = std::make_unique<engine::SecretStore>(engine::AppPaths::configPath(), engine::KeyKeeping::DesktopKeyring);
  }
  return *secrets_;
}

// Loads the stored record on first need. If the file is there but cannot be read, currentUser
// stays null and the next call tries again. The pointer is shared, so changes made through it are
// changes to the current user.
std::shared_ptr<UserController::User> UserController::GetUser() {
  if (!currentUser && FileController::IsFileInCache(Constants::USER_KEY)) {
    engine::Log::Info(std::string("Current user null, deserialize it!File :") + engine::Log::Bool(true));
    LoadLocalUser();
    engine::Log::Info("Initialized");
  }
  return currentUser;
}

// Each part is read on its own, so a damaged file or token does not keep the others from loading.
// A part that cannot be read leaves its member as it was.
void UserController::LoadLocalUser() {
  if (auto user = ReadStored<User>(Constants::USER_KEY)) {
    currentUser = std::make_shared<User>(std::move(*user));
    currentUser->Initialize();
  }
  if (auto activities = ReadStored<Json::OrderedMap<std::shared_ptr<Activity>>>(Constants::USER_ACTIVITIES_KEY)) {
    userActivities = std::move(*activities);
  }
  if (auto synced = ReadStored<Json::OrderedMap<std::string>>(Constants::USER_SYNCED_VIDS_KEY)) {
    videosSynced = std::move(*synced);
  }
  // Tokens live only in the secret store; an entry that cannot be opened counts as absent.
  if (auto text = Secrets().Get(Constants::USER_ID_TOKEN)) {
    auto parsed = Json::Deserialize<Token>(*text);
    if (parsed.value) idToken = std::make_shared<Token>(std::move(*parsed.value));
  }
  if (auto text = Secrets().Get(Constants::USER_REFRESH_TOKEN)) {
    auto parsed = Json::Deserialize<RefreshTokenRecord>(*text);
    if (parsed.value) refreshToken = std::make_shared<RefreshTokenRecord>(std::move(*parsed.value));
  }
}

void UserController::SaveUserInPrefs(const User& user) { WriteStored(Constants::USER_KEY, user); }

// The tokens are set in memory before they are stored, so a failing secret store is logged but the
// session goes on with them.
void UserController::StoreTokens(std::string id, std::string refresh, float expires) {
  const auto now = utcClock();
  idToken = std::make_shared<Token>(std::move(id), expires, now);
  refreshToken = std::make_shared<RefreshTokenRecord>(std::move(refresh), expires, now);
  if (!Secrets().Set(Constants::USER_ID_TOKEN, Json::Serialize(*idToken)) ||
      !Secrets().Set(Constants::USER_REFRESH_TOKEN, Json::Serialize(*refreshToken))) {
    engine::Log::Error("The sign-in could not be kept in the secret store");
  }
}

void UserController::UpdateUser() { UpdateUser(GetUser()); }

// Sends the record without callbacks, so the outcome shows only in the log and in the stored file.
void UserController::UpdateUser(std::shared_ptr<User> userObject) {
  if (!userObject) {
    engine::Log::Info("no user");
    return;
  }
  WriteDatabaseUser(std::move(userObject), {}, {});
}

// Lets one user write run at a time, so that an older record cannot arrive after a newer one.
// Further requests wait in pendingUserWrites_ until the running write has been answered.
void UserController::WriteDatabaseUser(std::shared_ptr<User> user, TextCallback onSuccess, TextCallback onFailure) {
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (!user || client == nullptr) {
    const std::string text = user ? "The backend client is missing" : "No user record to write";
    engine::Log::Info("Error: " + text);
    if (onFailure) onFailure(text);
    return;
  }
  if (userWriteInFlight_) {
    // Every caller hears how the write that carries its record went.
    const bool sameAccount = !pendingUserWrites_.empty() && pendingUserWrites_.back().user->LocalId == user->LocalId;
    if (!sameAccount) pendingUserWrites_.emplace_back();
    PendingUserWrite& pending = pendingUserWrites_.back();
    pending.user = std::move(user);
    // The token is taken now and not when the write is sent, because another account may have
    // signed in by then.
    pending.token = IdToken();
    pending.onSuccess.push_back(std::move(onSuccess));
    pending.onFailure.push_back(std::move(onFailure));
    return;
  }
  SendUserWrite({std::move(user), IdToken(), {std::move(onSuccess)}, {std::move(onFailure)}});
}

// Sends one record and answers all callers waiting on it. Both reply handlers must end in
// SendPendingUserWrite: it clears the in-flight mark, and without that each later write would
// queue and never be sent.
void UserController::SendUserWrite(PendingUserWrite write) {
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (client == nullptr) {
    for (const auto& onFailure : write.onFailure) {
      if (onFailure) onFailure("The backend client is missing");
    }
    return;
  }
  // Set before the call, so a request made while it runs is queued instead of sent alongside it.
  userWriteInFlight_ = true;
  engine::Ref<UserController> self(this);
  // write.user is not moved from below, so this reference stays valid while the arguments are
  // built. The handler gets its own copy of the account id, as it runs later.
  const User& user = *write.user;
  // Valid, escaped JSON: stripping backslashes would let a quote in a name reshape the record.
  client->WriteUser(
      Json::Serialize(user), user.LocalId.value_or(""),
      [self, account = user.LocalId, onSuccess = std::move(write.onSuccess)](const std::string& reply) {
        engine::Log::Info("Post " + std::to_string(reply.size()) + " bytes");  // the record itself stays out of the log
        // The file takes the record as the server returned it, so it never holds a change the
        // server refused.
        auto echo = Json::Deserialize<User>(reply);
        if (echo.value) {
          // A record written for a user who has signed out since is not stored on the device again.
          auto* me = self.Get();
          if (me && me->currentUser && me->currentUser->LocalId == account) me->SaveUserInPrefs(*echo.value);
        } else {
          engine::Log::Error("The echo of the user record could not be read; the stored copy stays");
        }
        // Success is reported even when the echo could not be read, since the write itself went
        // through. The in-flight mark is still set here, so a callback that asks for another write
        // has it queued.
        for (const auto& callback : onSuccess) {
          if (callback) callback(reply);
        }
        // The Ref is asked again because a callback may have ended the controller.
        if (auto* me = self.Get()) me->SendPendingUserWrite();
      },
      [self, onFailure = std::move(write.onFailure)](const std::string& reply) {
        engine::Log::Info("Error: " + reply);
        for (const auto& callback : onFailure) {
          if (callback) callback(reply);
        }
        if (auto* me = self.Get()) me->SendPendingUserWrite();
      },
      std::move(write.token));
}

// Runs after each answer, good or bad, so a refused write does not hold up the ones behind it. The
// entry leaves the queue before it is sent and cannot be sent twice.
void UserController::SendPendingUserWrite() {
  userWriteInFlight_ = false;
  if (pendingUserWrites_.empty()) return;
  PendingUserWrite next = std::move(pendingUserWrites_.front());
  pendingUserWrites_.pop_front();
  SendUserWrite(std::move(next));
}

// Removes only what is stored; currentUser, the marks and the tokens in memory stay as they are.
// The files have to go because GetUser would load the user again from a file left behind. The
// tokens are deleted even when the file store is missing.
void UserController::DeleteStoredUser() {
  engine::Preferences::DeleteKey(Constants::USER_KEY);
  if (auto* files = FileController::Instance.Get()) {
    files->DeleteFile(std::string(Constants::USER_KEY));
    files->DeleteFile(std::string(Constants::USER_ACTIVITIES_KEY));
    files->DeleteFile(std::string(Constants::USER_SYNCED_VIDS_KEY));
  } else {
    engine::Log::Error("The file store is missing; the stored user files stay");
  }
  Secrets().Delete(Constants::USER_ID_TOKEN);
  Secrets().Delete(Constants::USER_REFRESH_TOKEN);
}

}  // namespace KestrionCommons::Controllers
