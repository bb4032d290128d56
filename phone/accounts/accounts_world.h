// Test support of the account screens: their paths, typing into fields, and the log checked for secrets.
#pragma once

#include <string>
#include <vector>

#include "backend/user/user_controller.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "phone/testing/phone_paths.h"
#include "phone/testing/phone_world.h"

namespace accounts_testing {

inline const std::string kLogin = phone_testing::kPages + "/Login";
inline const std::string kHome = kLogin + "/Main/Home";
inline const std::string kSignIn = kLogin + "/Main/SignIn";
inline const std::string kRegister = kLogin + "/Main/Registration";
inline const std::string kProfile = phone_testing::kPages + "/Profile";

class AccountsWorld : public phone_testing::PhoneWorld {
 protected:
  // Replaces the field's text by typing, as a person does.
  void Fill(const std::string& path, const std::string& text) {
    auto* field = driver_->Find<engine::InputField>(path);
    ASSERT_NE(field, nullptr) << path;
    field->SetText("");
    TapAndSettle(path, 1);
    driver_->Type(text);
    driver_->Frame(1);
  }
  bool Active(const std::string& path) {
    auto* object = driver_->Find(path);
    return object != nullptr && object->activeInHierarchy();
  }
  std::string Label(const std::string& path) {
    auto* text = driver_->Find<engine::TextGraphic>(path);
    return text ? text->text() : "<no label " + path + ">";
  }
  // Runs until the busy overlay is gone again: the user state answered.
  bool Answered() {
    return harness_->RunUntil([&] { return !Active(kLogin + "/Loader"); }, 60);
  }
  void SignInWithForm(const std::string& email, const std::string& password) {
    TapAndSettle(kHome + "/SignIn", 2);
    Fill(kSignIn + "/Email", email);
    Fill(kSignIn + "/Password", password);
    TapAndSettle(kSignIn + "/Confirm", 2);
  }
  bool SignedIn() {
    auto* users = KestrionCommons::Controllers::UserController::Instance();
    return harness_->RunUntil([users] { return users->currentUser != nullptr; }, 60);
  }
  // None of the texts appears in any log line.
  void ExpectLogWithout(const std::vector<std::string>& secrets) {
    const std::string log = harness_->Log().Joined();
    for (const auto& secret : secrets) {
      if (secret.empty()) continue;
      EXPECT_EQ(log.find(secret), std::string::npos) << "the log holds a secret";
    }
  }
  std::string IdToken() const { return KestrionCommons::Controllers::UserController::Instance()->IdToken(); }
  std::size_t RequestsTo(const std::string& operation) const {
    std::size_t n = 0;
    for (const auto& request : server_->Requests()) n += request.path.find(operation) != std::string::npos;
    return n;
  }
};

}  // namespace accounts_testing
