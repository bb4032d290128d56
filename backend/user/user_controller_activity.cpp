// UserController: the activity log of the signed-in user.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "backend/activity/activity_logger.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "foundation/constants.h"
#include "foundation/file_controller.h"

namespace KestrionCommons::Controllers {

namespace {

using Firebase::Database::FirebaseActivityLogger;
using Firebase::Database::FirebaseDatabaseOrvovr;
using Utils::Constants;
namespace Json = Firebase::Json;

constexpr const char* kNoLogger = "The activity logger is missing";

}  // namespace

// Stores the entry first, then links the key the database gave it to the user's record and writes
// the whole record. Without a user or an id token it returns silently and calls neither callback.
void UserController::WriteNewActivity(std::string activityName, int32_t progress, TextCallback onSuccess,
                                      TextCallback onFailure) {
  if (!currentUser || !idToken) return;
  auto* logger = FirebaseActivityLogger::Instance();
  if (logger == nullptr) {
    engine::Log::Error(kNoLogger);
    if (onFailure) onFailure(kNoLogger);
    return;
  }
  // Held from the time of the call, so the key is linked to the account that did the activity even
  // if another one is current when the reply comes.
  std::shared_ptr<User> user = currentUser;
  engine::Ref<UserController> self(this);
  logger->AddNewEntry(
      user->LocalId.value_or(""), user->Email.value_or(""), std::move(activityName), progress,
      [self, user, onSuccess](const Firebase::Model::ActivityResponse& reply) {
        auto* me = self.Get();
        if (me == nullptr) return;
        const std::string key = reply.ActivityID.value_or("");
        if (!user->Activities) user->Activities.emplace();
        auto& keys = *user->Activities;
        // A key that is already linked ends here: no second record write, and onSuccess is not
        // called.
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return;
        keys.push_back(key);
        // The write gets no callbacks, so onSuccess below reports that the entry was stored and
        // linked in memory, not that the record write succeeded.
        me->WriteDatabaseUser(user, {}, {});
        if (onSuccess) onSuccess(key);
      },
      [onFailure](const std::string& text) {
        if (onFailure) onFailure(text);
      },
      IdToken());
}

// Announces cached entries at once and fetches the rest. With keys a, b, c and only b cached, b is
// announced before this returns, then a and c follow as their replies arrive, so the order can
// differ from the record's.
void UserController::GetUserActivityLog() {
  auto user = GetUser();
  if (!user) {
    engine::Log::Info("no user");
    return;
  }
  const std::vector<std::string> keys = user->Activities.value_or(std::vector<std::string>{});
  engine::Log::Info("Activities in the log: " + std::to_string(keys.size()));
  if (keys.empty()) return;
  if (userActivities.empty()) {
    GetActivitiesRecursive(keys, 0);
    return;
  }
  std::vector<std::shared_ptr<Activity>> known;
  std::vector<std::string> toFetch;
  for (const auto& key : keys) {
    if (const auto* cached = userActivities.Find(key)) {
      known.push_back(*cached);
    } else {
      toFetch.push_back(key);
    }
  }
  // Starts only when both lists are complete, so a listener that changes the cache cannot disturb
  // the look-up above.
  for (const auto& entry : known) ActivityReceived.Invoke(entry);
  if (toFetch.empty()) return;
  GetActivitiesRecursive(std::move(toFetch), 0);
}

// Fetches one key at a time, each reply asking for the next, which keeps the entries in list
// order. For two keys it runs with index 0, 1 and 2, and the call with 2 saves the cache. A chain
// that stops early keeps its entries in memory but does not write the file.
void UserController::GetActivitiesRecursive(std::vector<std::string> remaining, std::size_t index) {
  if (index >= remaining.size()) {
    SaveActivityLocal();
    return;
  }
  auto* logger = FirebaseActivityLogger::Instance();
  if (logger == nullptr) {
    engine::Log::Error(kNoLogger);
    return;
  }
  const std::string key = remaining[index];
  engine::Ref<UserController> self(this);
  // A chain belongs to the account it was started for: an entry arriving after a sign-out (or another
  // account's sign-in) is neither cached nor shown on the next user's screens. The same account's record
  // read again meanwhile keeps it.
  const std::optional<std::string> owner = currentUser ? currentUser->LocalId : std::nullopt;
  // Copies the list, since the replies come after this call has returned.
  auto next = [self, remaining, index]() {
    if (auto* me = self.Get()) me->GetActivitiesRecursive(remaining, index + 1);
  };
  logger->GetActivityById(
      key,
      [self, key, owner, next](std::shared_ptr<Activity> entry) {
        auto* me = self.Get();
        if (me == nullptr) return;
        // Compares account ids, not record pointers. Returning without next() ends the chain, so
        // the remaining keys are not requested and nothing is saved.
        if (!me->currentUser || me->currentUser->LocalId != owner) {
          engine::Log::Info("Activity " + key + " arrived after its user signed out; dropped");
          return;
        }
        // An overlapping chain may have cached this key already; it is then not announced twice,
        // but the chain still goes on.
        if (!me->userActivities.Contains(key)) {
          me->userActivities.Set(key, entry);
          me->ActivityReceived.Invoke(entry);
        }
        next();
      },
      [key, next](const std::string& text) {
        // One entry gone from the database must not hide the others.
        if (text == FirebaseDatabaseOrvovr::ACTIVITY_NOT_FOUND) {
          engine::Log::Info("Activity " + key + " not found; skipped");
          next();
          return;
        }
        // Other failures end the chain without a save. A later listing asks again only for the
        // keys that are not in memory.
        engine::Log::Info(text);
      },
      IdToken());
}

// Writes the whole cache, not just the new entries. A failure is only logged, and the entries stay
// usable in memory.
void UserController::SaveActivityLocal() {
  std::string error;
  if (!Utils::FileController::WriteToBinaryFile(Constants::USER_ACTIVITIES_KEY, Json::ToStored(userActivities), false,
                                                &error)) {
    engine::Log::Error(std::string("The file ") + Constants::USER_ACTIVITIES_KEY + " could not be written: " + error);
  }
}

}  // namespace KestrionCommons::Controllers
