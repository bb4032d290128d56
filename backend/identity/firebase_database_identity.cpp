// The identity-service requests and the user record read and write of the backend client.
#include <array>
#include <utility>

#include "backend/database/firebase_database_orvovr.h"
#include "engine/core/log.h"

namespace KestrionCommons::Firebase::Database {

namespace {

// The two texts differ where the event carries a code instead of a sentence: for EMAIL_EXISTS the
// callback gets "Email already exists. Please Login" and the event gets "EMAIL_EXISTS". Rows with
// inResetMapping false are skipped by ProcessResetPasswordErrors, so their keywords end in the
// generic text there.
struct ErrorText {
  const char* keyword;
  const char* callbackText;
  const char* eventText;
  bool inResetMapping;
};

// Looked for anywhere in the reply, in this order; the first found wins.
// Projects with e-mail enumeration protection answer a wrong password and an unknown e-mail alike.
constexpr std::array<ErrorText, 6> kErrorTexts{{
    {"INVALID_EMAIL", "Invalid Email. Please try again.", "Invalid Email. Please try again.", true},
    {"INVALID_PASSWORD", "Invalid password. Please try again.", "Invalid password. Please try again.", false},
    {"INVALID_LOGIN_CREDENTIALS", "Invalid email or password", "Invalid email or password", true},
    {"WEAK_PASSWORD", "Password should be at least 6 characters", "Password should be at least 6 characters", false},
    {"EMAIL_NOT_FOUND", "Email not found", "Email not found", true},
    {"EMAIL_EXISTS", "Email already exists. Please Login", "EMAIL_EXISTS", true},
}};
constexpr const char* kGenericError = "An error ocurred. Please Try again later.";

// GetUser and WriteUser both build their address here, so a record is read from the place it was
// written to.
std::string UserPath(const std::string& localId) {
  return FirebaseDatabaseOrvovr::ORVOVR_CONTENT_DB + FirebaseDatabaseOrvovr::USER_SECTOR + localId +
         FirebaseDatabaseOrvovr::JSON_END;
}

}  // namespace

// Matches by substring, so a JSON body and a bare code work alike, and an empty body falls through
// to the generic text. The event is raised before the return, so its listeners run before the
// caller's failure callback.
std::string FirebaseDatabaseOrvovr::ProcessError(const std::string& postBody) {
  for (const auto& entry : kErrorTexts) {
    if (postBody.find(entry.keyword) != std::string::npos) {
      SignUpErrorReceived.Invoke(entry.eventText);
      return entry.callbackText;
    }
  }
  SignUpErrorReceived.Invoke(kGenericError);
  return kGenericError;
}

// Needs no client instance and raises no event. It returns the event text of the row, so
// EMAIL_EXISTS comes back as the code itself, while INVALID_PASSWORD is not in this mapping and
// gives the generic text.
std::string FirebaseDatabaseOrvovr::ProcessResetPasswordErrors(const std::string& postBody) {
  for (const auto& entry : kErrorTexts) {
    if (entry.inResetMapping && postBody.find(entry.keyword) != std::string::npos) return entry.eventText;
  }
  return kGenericError;
}

void FirebaseDatabaseOrvovr::LoginUser(std::string data, OnLoginReply onSuccess, OnText onFailure,
                                       std::optional<HeaderMap> payload, std::string idToken) {
  (void)idToken;  // a sign-in carries no auth query
  // A reply that is null or unreadable is a failed sign-in: the caller must hear an answer.
  auto deliver = [this, onSuccess, onFailure](const FirebaseResponse& reply) {
    auto parsed = Deserialize<Response::LoginTokenResponse>(reply.response);
    // The body goes through the same mapping as a refused sign-in. A body of "null" holds no
    // keyword, so the caller and the event get the generic text.
    if (!parsed.value) {
      const std::string text = ProcessError(reply.response);
      if (onFailure) onFailure(text);
      return;
    }
    if (onSuccess) onSuccess(*parsed.value);
  };
  auto fail = [this, onFailure](const FirebaseResponse& reply) {
    const std::string text = ProcessError(reply.response);
    if (onFailure) onFailure(text);
  };
  StartRoutine(PostDatabase(LOGIN_ENDPOINT, std::move(data), "POST", std::move(deliver), std::move(fail),
                            std::move(payload), ""));
}

void FirebaseDatabaseOrvovr::RegisterToFirebaseAuth(std::string data, OnLoginReply onSuccess, OnText onFailure,
                                                    std::optional<HeaderMap> payload) {
  // Declared before deliver because deliver reuses it for a success reply that cannot be read.
  auto fail = [this, onFailure](const FirebaseResponse& reply) {
    engine::Log::Info("Error receiving Register");
    const std::string text = ProcessError(reply.response);
    if (onFailure) onFailure(text);
  };
  // Captures its own copy of fail, so moving fail into PostDatabase below does not empty the one
  // used here.
  auto deliver = [onSuccess, fail](const FirebaseResponse& reply) {
    auto parsed = Deserialize<Response::LoginTokenResponse>(reply.response);
    if (!parsed.value) return fail(reply);
    if (onSuccess) onSuccess(*parsed.value);
  };
  StartRoutine(PostDatabase(REGISTER_ENDPOINT, std::move(data), "POST", std::move(deliver), std::move(fail),
                            std::move(payload), ""));
}

void FirebaseDatabaseOrvovr::ResetPassword(std::string data, OnText onSuccess, OnText onFailure,
                                           std::optional<HeaderMap> payload, std::string idToken) {
  auto deliver = [onSuccess](const FirebaseResponse& reply) {
    if (onSuccess) onSuccess(reply.response);
  };
  // Uses the reset mapping instead of ProcessError, so a failed reset reaches the caller alone and
  // SignUpErrorReceived stays silent.
  auto fail = [onFailure](const FirebaseResponse& reply) {
    if (onFailure) onFailure(ProcessResetPasswordErrors(reply.response));
  };
  StartRoutine(PostDatabase(RESETPASSWORD_ENDPOINT, std::move(data), "POST", std::move(deliver), std::move(fail),
                            std::move(payload), std::move(idToken)));
}

void FirebaseDatabaseOrvovr::DeleteFromFirebaseAuth(std::string data, OnText onSuccess, OnText onFailure,
                                                    std::string idToken) {
  auto deliver = [onSuccess](const FirebaseResponse& reply) {
    if (onSuccess) onSuccess(reply.response);
  };
  auto fail = [this, onFailure](const FirebaseResponse& reply) {
    engine::Log::Info("Error Deleteing an account " + reply.response);
    // Mapped even when onFailure is empty, because ProcessError also raises the event.
    const std::string text = ProcessError(reply.response);
    if (onFailure) onFailure(text);
  };
  StartRoutine(PostDatabase(DELETE_ACCOUNT_ENDPOINT, std::move(data), "POST", std::move(deliver), std::move(fail),
                            std::nullopt, std::move(idToken)));
}

void FirebaseDatabaseOrvovr::RefreshToken(std::string data, OnRefreshReply onSuccess, OnText onFailure) {
  // Passes the raw reply body on, with no mapping and no event, so callers must look for the
  // service's code in the text themselves. For a success reply that cannot be read, that is the
  // unreadable body.
  auto fail = [onFailure](const FirebaseResponse& reply) {
    engine::Log::Info("Error receiving Register");
    if (onFailure) onFailure(reply.response);
  };
  auto deliver = [onSuccess, fail](const FirebaseResponse& reply) {
    auto parsed = Deserialize<Response::RefreshTokenResponse>(reply.response);
    if (!parsed.value) return fail(reply);
    if (onSuccess) onSuccess(*parsed.value);
  };
  StartRoutine(PostDatabase(REFRESH_TOKEN_ENDPOINT, std::move(data), "POST", std::move(deliver), std::move(fail),
                            std::nullopt, ""));
}

void FirebaseDatabaseOrvovr::GetUser(std::string localId, OnUser onSuccess, OnText onFailure, std::string idToken) {
  auto deliver = [this, onSuccess, onFailure](const FirebaseResponse& reply) {
    auto parsed = Deserialize<std::shared_ptr<Model::User>>(reply.response);
    // A parse failure is kept apart from a missing record: the first reports the parser's error,
    // the second USER_NOT_FOUND. Both return before the event, so UserReceived never carries a
    // null user from here.
    if (parsed.failed()) {
      if (onFailure) onFailure("The user record could not be read: " + parsed.error);
      return;
    }
    // The outer test covers a reply without a value, the inner one a value that is a null pointer.
    // Both mean that no record exists.
    if (!parsed.value || !*parsed.value) {
      if (onFailure) onFailure(USER_NOT_FOUND);
      return;
    }
    std::shared_ptr<Model::User> user = *parsed.value;
    // Listeners get the user before the caller does, so state they set is in place when onSuccess
    // runs. Both share the same object, so a change made by a listener is visible to the caller.
    UserReceived.Invoke(user);
    if (onSuccess) onSuccess(user);
  };
  // GetFromDatabase reports a failure as a text, not as a reply like PostDatabase, so it is handed
  // on unchanged.
  auto fail = [onFailure](const std::string& error) {
    if (onFailure) onFailure(error);
  };
  GetFromDatabase(UserPath(localId), std::move(deliver), std::move(fail), std::nullopt, std::move(idToken));
}

void FirebaseDatabaseOrvovr::WriteUser(std::string data, std::string localId, OnText onSuccess, OnText onFailure,
                                       std::string idToken) {
  auto deliver = [onSuccess](const FirebaseResponse& reply) {
    if (onSuccess) onSuccess(reply.response);
  };
  auto fail = [onFailure](const FirebaseResponse& reply) {
    if (onFailure) onFailure(reply.response);
    engine::Log::Info("Error writing the user record, status " + std::to_string(reply.responseCode));
  };
  // With PATCH, Firebase updates the children named in data and leaves the record's other children
  // as they are; a PUT would replace the whole record.
  WriteToDatabase(UserPath(localId), std::move(data), "PATCH", std::move(deliver), std::move(fail), std::nullopt,
                  std::move(idToken));
}

}  // namespace KestrionCommons::Firebase::Database
