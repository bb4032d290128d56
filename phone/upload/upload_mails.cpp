/*
 * Writes the approval mail to the account's own address and the confirmation mail to the signed-in
 * user, then hands both to the mailer that belongs to the engine. Mailer configures it on first
 * use from the settings file and the secret store. Results come back through callbacks that hold a
 * reference to the form and show an error only when a mail is given up.
 */
#include "backend/user/user_controller.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/app_paths.h"
#include "engine/services/secret_store.h"
#include "phone/framework/widgets.h"
#include "phone/upload/upload_content.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Controllers::UserController;

namespace {

// Empty when there is no backend, user or address; Send then refuses the mail as having no valid
// recipient.
std::string UserEmail() {
  auto* users = UserController::Instance();
  auto user = users != nullptr ? users->GetUser() : nullptr;
  return user && user->Email ? *user->Email : std::string();
}

}  // namespace

UploadMailer* UploadContent::Mailer() {
  auto& mailer = engine::Engine::Current().Extension<UploadMailer>();
  // Tested before `mailerTried_`, so a mailer set up elsewhere is used even after this form failed
  // to configure it.
  if (mailer.Configured()) return &mailer;
  if (mailerTried_) return nullptr;
  // Set before any step that can fail, so the file is read and the reason logged only once per
  // form.
  mailerTried_ = true;
  if (mailSettingsFile.empty()) {
    engine::Log::Info("Email error: no mail settings are configured");
    return nullptr;
  }
  std::string error;
  auto settings = MailSettings::Load(mailSettingsFile, error);
  if (!settings) {
    engine::Log::Info("Email error: " + error);
    return nullptr;
  }
  // The password lives in the engine's secret store, never in the settings file or the repository.
  const engine::SecretStore secrets(engine::AppPaths::configPath(), engine::KeyKeeping::DesktopKeyring);
  // A missing entry becomes an empty password, with which the mail is sent without a login.
  std::string password = secrets.Get(kMailPasswordSecret).value_or("");
  mailer.Configure(std::move(*settings), std::move(password));
  return &mailer;
}

void UploadContent::senddevelopmentemail(const std::string& id, const std::string& title) {
  auto* mailer = Mailer();
  if (mailer == nullptr) return ShowError("The notification mail could not be sent: mails are not configured");
  const auto& s = mailer->settings();
  // The id is appended directly to the link base, so the base must end with whatever separator the
  // link needs.
  Mail mail{s.user, "Approve 360 Image",
            "Email: " + UserEmail() + "\n Image Name: " + title + " \n Use this link to approve: " + s.approvalLinkBase + id};
  engine::Ref<UploadContent> self(this);
  mailer->Send(std::move(mail), [self](MailOutcome outcome, const std::string& detail) {
    // A retry is not shown to the user, since the mail may still go out.
    if (outcome != MailOutcome::GivenUp) return;
    if (auto* f = self.Get()) f->ShowError("The approval mail could not be sent: " + detail);
  });
}

void UploadContent::senduseremail() {
  auto* mailer = Mailer();
  // Returns quietly because SendMails calls senddevelopmentemail first, and that one has already
  // shown the error.
  if (mailer == nullptr) return;
  Mail mail{UserEmail(), "Upload Success",
            "Your Image has been successfully uploaded to server and will be approved for viewing within 1-2 business "
            "days."};
  engine::Ref<UploadContent> self(this);
  mailer->Send(std::move(mail), [self](MailOutcome outcome, const std::string& detail) {
    if (outcome != MailOutcome::GivenUp) return;
    if (auto* f = self.Get()) f->ShowError("The confirmation mail could not be sent: " + detail);
  });
}

// Mails go out in queue order, so the approval mail is tried before the confirmation.
void UploadContent::SendMails(const std::string& id, const std::string& title) {
  senddevelopmentemail(id, title);
  senduseremail();
}

}  // namespace OrvoMobilePlayer::UI
