// UserController: start-up, sign-in, sign-up, reset mail, deletion, token refresh and sign-out.
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "backend/analytics/analytics_vr.h"
#include "backend/database/firebase_database_orvovr.h"
#include "backend/user/user_controller.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "foundation/constants.h"
#include "foundation/file_controller.h"

namespace KestrionCommons::Controllers {

namespace {

using Firebase::Database::FirebaseDatabaseOrvovr;
using Utils::Constants;
namespace Json = Firebase::Json;

// The wait between two passes of TokenCheck. An expiry can go unnoticed for about this long, and a
// failed refresh is asked for again after the same wait.
constexpr float kTokenCheckSeconds = 5.0f;
constexpr const char* kNoBackendClient = "The backend client is missing";

// The identity request bodies: texts, and a JSON true for "returnSecureToken" (strict front ends
// such as the service's emulator refuse the text "true").
std::string Body(std::initializer_list<std::pair<const char*, nlohmann::ordered_json>> members) {
  // An ordered object keeps the members as listed, so {{"email", e}, {"returnSecureToken", true}}
  // becomes {"email":"...","returnSecureToken":true}. Texts must be valid UTF-8, because dump()
  // throws on anything else.
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  for (const auto& [key, value] : members) body[key] = value;
  return body.dump();
}

// Refresh refusals that no retry can mend: the session is over.
bool RefreshRefusedForGood(const std::string& reply) {
  static constexpr std::array<std::string_view, 4> kFinal = {"INVALID_REFRESH_TOKEN", "USER_NOT_FOUND",
                                                             "USER_DISABLED", "TOKEN_EXPIRED"};
  // Parsing without exceptions turns a reply that isn't JSON into a discarded value, which is no
  // object. Such a reply, like one without an error object, returns false and so leaves the
  // session alone.
  const auto parsed = nlohmann::json::parse(reply, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("error") || !parsed["error"].is_object()) return false;
  const auto message = parsed["error"].value("message", std::string());
  // The service may append a description ("USER_DISABLED : ...").
  const std::string_view keyword = std::string_view(message).substr(0, message.find(' '));
  // For "USER_DISABLED : ..." the keyword is "USER_DISABLED". A message without a space makes find
  // return npos, and the whole text is compared. The keyword is a view into message, which
  // therefore has to stay a named local.
  return std::find(kFinal.begin(), kFinal.end(), keyword) != kFinal.end();
}

// The backend client, or nothing after telling the caller.
FirebaseDatabaseOrvovr* Client(const UserController::TextCallback& onFailure) {
  // When there is no client, onFailure runs at once, before the calling method returns. Callers
  // must stop on a null result, as their failure has been told by then.
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (client == nullptr) {
    engine::Log::Error(kNoBackendClient);
    if (onFailure) onFailure(kNoBackendClient);
  }
  return client;
}

}  // namespace

void UserController::Start() { StartRoutine(SceneStartRoutine()); }

engine::Routine UserController::SceneStartRoutine() {
  // Called for its effect on currentUser, which the steps below test.
  GetUser();
  if (auto* client = FirebaseDatabaseOrvovr::Instance()) {
    client->SignUpErrorReceived.AddListener(this, &UserController::OnLoginError);
  }
  // Nothing is announced before the end of the frame, so listeners attached earlier in that frame
  // still hear the first event.
  co_await engine::EndOfFrame();

  if (!currentUser) {
    OnUserNotAutoLogin.Invoke();
    // The check also runs with nobody signed in. Its passes do nothing until a user appears, and
    // then they cover a sign-in made later in the same run.
    StartRoutine(TokenCheck());
    co_return;
  }
  engine::Log::Info("User found local id " + currentUser->LocalId.value_or(""));
  OnUserSignIn.Invoke(currentUser);
  StartRoutine(TokenCheck());
  // The record is read with the user's token, so a token that expired while the app was closed is
  // refreshed first (the token check's first pass has just asked for it). A user the first pass
  // signed out is not read again.
  co_await engine::Until([this] { return refreshesInFlight_ == 0; });
  if (!currentUser) co_return;
  // The reply can come after this controller is destroyed. The callbacks hold a Ref instead of a
  // bare this and stop when Get() returns null. The other requests in this class do the same
  // wherever they touch the controller.
  engine::Ref<UserController> self(this);
  FirebaseGetUser(
      currentUser->LocalId.value_or(""),
      [self](std::shared_ptr<User> user) {
        auto* me = self.Get();
        if (me == nullptr) return;
        me->AdoptUserRecord(std::move(user));
        // Listeners hear a second sign-in here, now with the record read from the database. The
        // login activity and the analytics event belong to this one alone, so a start is counted
        // once.
        me->SaveLoginAndNotify(me->currentUser);
      },
      [self](const std::string&) {
        // The stored user stays current when the read fails, for example offline. Listeners may
        // therefore get this event after a sign-in event, with currentUser still set.
        if (auto* me = self.Get()) me->OnUserNotAutoLogin.Invoke();
      },
      IdToken());
}

// A missing token doesn't count as expired, so callers must test for that case themselves. The
// comparison is strict: a token stamped 11:00:00 is still good at 11:00:00 and expired at any
// later moment.
bool UserController::TokenExpired() const { return idToken && utcClock() > idToken->timestamp; }

engine::Routine UserController::TokenCheck() {
  while (true) {
    if (currentUser) {
      // Without an ID token the user is signed out even if a refresh token is held. An expired ID
      // token ends the session only when there is nothing to refresh it with. Otherwise a refresh
      // is requested, and again on later passes for as long as the token is still expired.
      if (!idToken || (TokenExpired() && !refreshToken)) {
        Logout();
      } else if (TokenExpired()) {
        RequestRefreshToken();
      }
    }
    co_await engine::Seconds(kTokenCheckSeconds);
  }
}

void UserController::RequestRefreshToken() {
  if (!currentUser) return;
  auto* client = Client({});
  if (client == nullptr) return;
  // SceneStartRoutine waits for this count to reach zero before it reads the record. Both
  // callbacks lower it before doing anything else, and a new way out of either must do so too, or
  // start-up would wait forever.
  ++refreshesInFlight_;
  engine::Ref<UserController> self(this);
  // Kept so that a late refusal can be matched with the session it belongs to, as a different user
  // may have signed in by the time it arrives.
  const std::string sent = RefreshToken();
  client->RefreshToken(
      Body({{"grant_type", "refresh_token"}, {"refresh_token", sent}}),
      [self](const Firebase::Response::RefreshTokenResponse& reply) {
        auto* me = self.Get();
        if (me == nullptr) return;
        --me->refreshesInFlight_;
        me->StoreTokens(reply.IdToken.value_or(""), reply.RefreshToken.value_or(""), reply.ExpiresIn);
      },
      [self, sent](const std::string& reply) {
        auto* me = self.Get();
        if (me == nullptr) return;
        --me->refreshesInFlight_;
        // A refusal ends only the session it was asked for, not one signed in meanwhile.
        if (RefreshRefusedForGood(reply) && me->currentUser && me->RefreshToken() == sent) {
          engine::Log::Info("The token refresh was refused, signing out");
          me->Logout();
          return;
        }
        // Any other failure keeps the user and the tokens. The token is still expired at the next
        // TokenCheck pass, which asks again.
        engine::Log::Info("Error refreshing token");
      });
}

void UserController::NofityFoundLocalUser(std::shared_ptr<User> user) { OnUserSignIn.Invoke(std::move(user)); }

// The user must not be null, which FirebaseGetUser ensures by turning a null record into an error.
// Initialize runs before the save, so the stored copy is the initialized one.
void UserController::AdoptUserRecord(std::shared_ptr<User> user) {
  currentUser = std::move(user);
  currentUser->Initialize();
  SaveUserInPrefs(*currentUser);
}

// Callers set currentUser first, so a listener that reads it sees the user being announced. A null
// user is tolerated in the analytics call, which then gets an empty address.
void UserController::SaveLoginAndNotify(std::shared_ptr<User> user) {
  OnUserSignIn.Invoke(user);
  WriteNewActivity(Constants::LOGIN_ACTIVITY + engine::Application::productName(),
                   Constants::ACTIVITY_COMPLETED_VALUE);
  Analytics::VrAnalytics::OnLogIn(user ? user->Email.value_or("") : std::string());
}

void UserController::OnLoginError(std::string error) {
  engine::Log::Info(error);
  LoginError.Invoke(error);
}

// Signing in chains several requests: the login gives tokens and an id, the id gives the record,
// and the record becomes currentUser. An account without a record gets one written first. The
// tokens are stored before either step, since WriteDatabaseUser is given no token by its caller.
// onSuccess runs last, after the sign-in has been announced.
void UserController::FirebaseLogin(std::string email, std::string password, TextCallback onSuccess,
                                   TextCallback onError) {
  auto* client = Client(onError);
  if (client == nullptr) return;
  engine::Ref<UserController> self(this);
  client->LoginUser(
      Body({{"email", email}, {"password", std::move(password)}, {"returnSecureToken", true}}),
      [self, email, onSuccess, onError](const Firebase::Response::LoginTokenResponse& reply) {
        auto* me = self.Get();
        if (me == nullptr) return;
        engine::Log::Info("Logged in OK!");
        me->StoreTokens(reply.IdToken.value_or(""), reply.RefreshToken.value_or(""), reply.ExpiresIn);
        const std::string localId = reply.LocalId.value_or("");
        me->FirebaseGetUser(
            localId,
            [self, onSuccess](std::shared_ptr<User> user) {
              auto* me = self.Get();
              if (me == nullptr) return;
              me->AdoptUserRecord(std::move(user));
              me->SaveLoginAndNotify(me->currentUser);
              if (onSuccess) onSuccess("Success");
            },
            [self, localId, email, onSuccess, onError](const std::string& text) {
              auto* me = self.Get();
              if (me == nullptr) return;
              // Only a missing record leads to a new one being written. Every other failure is
              // passed on, including the mismatch error from FirebaseGetUser, whose text doesn't
              // contain "not found". An existing record is therefore not overwritten because it
              // looked wrong.
              if (text.find("not found") == std::string::npos) {
                if (onError) onError(text);
                return;
              }
              // A new account without a record: the record is made, and it becomes the current
              // user, so no earlier user in memory is left holding this account's token.
              auto created = std::make_shared<User>();
              created->LocalId = localId;
              created->Email = email;
              me->WriteDatabaseUser(
                  created,
                  [self, created, onSuccess](const std::string&) {
                    auto* me = self.Get();
                    if (me == nullptr) return;
                    created->Initialize();
                    // Set only after the write has succeeded, and before the notification, so
                    // listeners find the new account already in place.
                    me->currentUser = created;
                    me->SaveLoginAndNotify(created);
                    if (onSuccess) onSuccess("Success");
                  },
                  [onError](const std::string& failure) {
                    engine::Log::Info("ERROR: " + failure);
                    if (onError) onError(failure);
                  });
            },
            reply.IdToken.value_or(""));
      },
      [onError](const std::string& text) {
        engine::Log::Info("Result Failure");
        if (onError) onError(text);
      });
}

// Creates the account, stores its tokens, writes the record and then signs in with the same
// address and password. It is that sign-in which sets currentUser and raises OnUserSignIn, not
// this method.
void UserController::FirebaseRegister(std::string email, std::string password, std::string firstname,
                                      std::string lastname, std::string companyorschool, std::string learningarea,
                                      bool NewsUpdate, TextCallback Success, TextCallback Error) {
  auto* client = Client(Error);
  if (client == nullptr) return;
  auto user = std::make_shared<User>();
  user->UserName = email;
  user->Email = email;
  user->FirstName = firstname;
  user->LastName = lastname;
  user->CompanyOrSchool = companyorschool;
  user->LearningArea = learningarea;
  user->NewsUpdates = NewsUpdate;
  // The record has copied the names by now, so they can be moved into the body. The address and
  // password are copied, because the callback below still needs them for the sign-in.
  const std::string body = Body({{"email", email},
                                       {"password", password},
                                       {"firstname", std::move(firstname)},
                                       {"lastname", std::move(lastname)},
                                       {"company", std::move(companyorschool)},
                                       {"learningarea", std::move(learningarea)},
                                       {"returnSecureToken", true}});
  engine::Ref<UserController> self(this);
  // Shared by both steps that can fail, the account request and the record write, so either one
  // raises RegisterError and tells the caller. The caller is told even if the controller is gone.
  auto failed = [self, Error](const std::string& text) {
    if (auto* me = self.Get()) me->RegisterError.Invoke(text);
    if (Error) Error(text);
  };
  client->RegisterToFirebaseAuth(
      body,
      [self, user, email, password, Success, failed](const Firebase::Response::LoginTokenResponse& reply) {
        auto* me = self.Get();
        auto* client = FirebaseDatabaseOrvovr::Instance();
        if (me == nullptr || client == nullptr) return;
        engine::Log::Info("Register in OK!");
        me->StoreTokens(reply.IdToken.value_or(""), reply.RefreshToken.value_or(""), reply.ExpiresIn);
        // The id exists only once the account does, and it has to be set before the record is
        // serialized, or the stored record would lack it.
        user->LocalId = reply.LocalId;
        // Success is told only once the record is written.
        client->WriteUser(
            Json::Serialize(*user), reply.LocalId.value_or(""),
            [self, email, password, Success](const std::string& text) {
              auto* me = self.Get();
              if (me == nullptr) return;
              engine::Log::Info("Post " + std::to_string(text.size()) + " bytes");  // the record itself stays out of the log
              if (auto echo = Json::Deserialize<User>(text); echo.value) me->SaveUserInPrefs(*echo.value);
              if (Success) Success("Success");
              // No callbacks are passed, because the caller has already had its answer. The
              // outcome of this sign-in shows through the controller's events instead.
              me->FirebaseLogin(email, password);
            },
            [failed](const std::string& text) {
              engine::Log::Info("Error: " + text);
              failed(text);
            },
            reply.IdToken.value_or(""));
      },
      failed);
}

// Needs no signed-in user and changes no state in the controller, so the callbacks don't hold a
// Ref to it. The success text is fixed and doesn't contain the address.
void UserController::FirebaseResetPassword(std::string email, TextCallback onSuccess, TextCallback onFailure) {
  engine::Log::Info("Invoked reset pass on " + email);
  auto* client = Client(onFailure);
  if (client == nullptr) return;
  client->ResetPassword(
      Body({{"email", email}, {"requestType", "PASSWORD_RESET"}}),
      [onSuccess](const std::string&) {
        if (onSuccess) onSuccess("Email reset sent to");
      },
      [onFailure](const std::string& text) {
        if (onFailure) onFailure(text);
      },
      std::nullopt, "");
}

// Removes the account at the identity service and nothing else. The current user, the tokens and
// the stored files stay, so a caller that wants the user signed out has to call Logout as well.
void UserController::firebasedeleteAccount(TextCallback Success, TextCallback Error) {
  auto* client = Client(Error);
  if (client == nullptr) return;
  client->DeleteFromFirebaseAuth(
      Body({{"idToken", IdToken()}}),
      [Success](const std::string&) {
        engine::Log::Info("Delete account");
        if (Success) Success("Success");
      },
      [Error](const std::string& text) {
        if (Error) Error(text);
        engine::Log::Info("Account not deleted");
      },
      "");
}

void UserController::FirebaseGetUser(std::string localID, UserCallback onSuccess, TextCallback onError,
                                     std::string idToken) {
  auto* client = Client(onError);
  if (client == nullptr) return;
  // Copied before localID is moved into the request, since the reply has to be checked against it.
  std::string expected = localID;
  client->GetUser(
      std::move(localID),
      [onSuccess, onError, expected](std::shared_ptr<User> user) {
        // Only the signed-in account's own record is adopted: a reply of another shape or for
        // another id would otherwise choose where the next writes go.
        if (!user || user->LocalId.value_or("") != expected || expected.empty()) {
          engine::Log::Info("ERROR: the user record read is not the signed-in account's");
          if (onError) onError("The user record read is not the signed-in account's");
          return;
        }
        if (onSuccess) onSuccess(std::move(user));
      },
      [onError](const std::string& text) {
        engine::Log::Info("ERROR: " + text);
        if (onError) onError(text);
      },
      std::move(idToken));
}

// Replaces currentUser with a newly read object and raises no sign-in event. A pointer taken from
// currentUser earlier goes on showing the old record.
void UserController::UpdateUserFromFirebase(UserCallback onSuccess, TextCallback onError) {
  if (!currentUser) {
    engine::Log::Info("no user");
    if (onError) onError("no user");
    return;
  }
  engine::Ref<UserController> self(this);
  FirebaseGetUser(
      currentUser->LocalId.value_or(""),
      [self, onSuccess](std::shared_ptr<User> user) {
        auto* me = self.Get();
        if (me == nullptr) return;
        me->AdoptUserRecord(std::move(user));
        if (onSuccess) onSuccess(me->currentUser);
      },
      onError, IdToken());
}

void UserController::Logout() {
  videosSynced.clear();
  userActivities.clear();
  engine::Log::Info("Log out");
  DeleteStoredUser();
  currentUser.reset();
  // Signed out means no token anywhere, in memory included.
  idToken.reset();
  refreshToken.reset();
  // Raised last, so listeners find no user and no tokens when they look at the controller.
  OnLogoutEvent.Invoke();
}

// Empties the stored data without a sign-out: currentUser is not reset here and OnLogoutEvent
// isn't raised. The file cache is skipped if no file controller exists.
void UserController::ClearAllData() {
  if (auto* files = Utils::FileController::Instance.Get()) files->ClearCache();
  videosSynced.clear();
  userActivities.clear();
  DeleteStoredUser();
}

}  // namespace KestrionCommons::Controllers
