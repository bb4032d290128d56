// The two notification mails of a published or updated upload, sent over SMTP on a worker thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/extension.h"

namespace OrvoMobilePlayer::UI {

struct MailSettings {
  std::string host;
  std::int32_t port = 587;
  std::string user;  // the account's login, its sender address and the approval mail's recipient
  std::string senderName;
  std::string approvalLinkBase;
  // "starttls" (the default): the connection must be upgraded, the certificate checked. "none" is
  // accepted for a loopback host only (a local mail sink).
  std::string security = "starttls";
  std::int32_t timeoutSeconds = 20;
  std::int32_t attempts = 3;          // sends of one mail before it is given up
  float retrySeconds = 30.0f;         // engine time between attempts

  // The "uploadMail" object of the settings file; nothing with `error` set when it is missing or bad.
  static std::optional<MailSettings> Load(const std::filesystem::path& file, std::string& error);
  // Why these settings cannot be used; empty when they can.
  std::string Problem() const;
};

// The secret store's entry holding the account password.
inline constexpr const char* kMailPasswordSecret = "upload-mail-password";

struct Mail {
  std::string to;
  std::string subject;
  std::string body;  // "\n" line breaks
};

// Whether the text is an address the envelope may carry: one '@', no blank, control character or
// angle bracket, a dotted domain.
bool IsMailAddress(const std::string& text);
// The message as sent: headers and the body with CRLF line ends.
std::string MailMessage(const MailSettings& settings, const Mail& mail, const std::string& date);

// What became of a mail: sent, failed and queued again, or given up.
enum class MailOutcome { Sent, Retrying, GivenUp };
using MailReport = std::function<void(MailOutcome, const std::string& detail)>;

// Sends mails on the engine's workers and reports on the main thread. A refused or failed send is
// retried after `retrySeconds` of engine time, `attempts` times in all. Per engine, so that retries
// go on whichever page is showing.
class UploadMailer : public engine::EngineExtension {
 public:
  UploadMailer();
  ~UploadMailer() override;

  void Configure(MailSettings settings, std::string password);
  bool Configured() const;
  const MailSettings& settings() const;
  // A bad recipient is refused at once (GivenUp) and never reaches the envelope.
  void Send(Mail mail, MailReport report);
  // Starts the sends that are due.
  void PreFrame() override;
  // Mails still waiting for a send or an answer.
  std::size_t Pending() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace OrvoMobilePlayer::UI
