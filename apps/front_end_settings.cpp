/*
 * Turns the configuration's text settings into checked values and copies them onto components of a
 * loaded scene. Read stops at the first malformed value with an error text; a setting left out
 * stays unset, and Apply then leaves the component's own value alone. An incomplete set of mail
 * settings is not an error but switches mail off with a notice. Apply searches the scene, so the
 * objects must exist by then, and it can add a notice of its own, so the list is complete only
 * after it.
 */
#include "apps/front_end_settings.h"

#include <cctype>
#include <charconv>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/net/network_discovery.h"
#include "engine/net/network_manager.h"
#include "engine/services/app_paths.h"
#include "engine/services/secret_store.h"
#include "phone/detail/image_options_ui.h"
#include "phone/detail/video_options_ui.h"
#include "backend/spreadsheets/answer_web_app.h"
#include "phone/upload/upload_content.h"

namespace orvovr::app {

namespace {

using OrvoMobilePlayer::UI::MailSettings;

// Four dotted numbers from 0 to 255.
bool IsIPv4(const std::string& text) {
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int part = 0; part < 4; ++part) {
    if (part > 0 && (at == end || *at++ != '.')) return false;
    int value = -1;
    const auto [next, ec] = std::from_chars(at, end, value);
    // A part of 256 fails the range and 0001 the length limit; an empty part fails in from_chars.
    if (ec != std::errc() || value < 0 || value > 255 || next - at > 3) return false;
    at = next;
  }
  // Text left after the fourth number, such as a fifth part or a space, is refused.
  return at == end;
}

bool IsWebAddress(const std::string& text) { return text.starts_with("http://") || text.starts_with("https://"); }

// The entry names the secret store takes.
bool IsSecretName(const std::string& text) {
  if (text.empty()) return false;
  // Unsigned, because isalnum is undefined for the negative values that bytes above 127 have where
  // plain char is signed.
  for (unsigned char c : text) {
    if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
  }
  return true;
}

// A decimal port from 1 to 65535 under `key`, when given.
bool ReadPort(const AppConfiguration& configuration, const char* key, std::optional<std::int32_t>& port,
              std::string& error) {
  const std::string text = configuration.Text(key);
  // A port left out is no error: it stays unset, which callers can tell apart from a given number.
  if (text.empty()) return true;
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so 80x is caught by the end check,
  // while a number too large for 32 bits is reported through ec.
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535) {
    error = std::string(key) + " is not a port number: " + text;
    return false;
  }
  port = value;
  return true;
}

// A malformed value gives false and an error. Missing settings give true with settings.mail left
// unset, so the caller must test the optional and not the return value to learn whether mail is
// on.
bool ReadMail(const AppConfiguration& configuration, FrontEndSettings& settings, std::string& error) {
  MailSettings mail;
  std::optional<std::int32_t> port;
  if (!ReadPort(configuration, "mailPort", port, error)) return false;
  // With no port given, the default of MailSettings stands; the same holds for the security mode
  // below.
  if (port) mail.port = *port;
  mail.user = configuration.Text("mailUser");
  if (!mail.user.empty() && !OrvoMobilePlayer::UI::IsMailAddress(mail.user)) {
    error = "mailUser is not a mail address: " + mail.user;
    return false;
  }
  if (const std::string security = configuration.Text("mailSecurity"); !security.empty()) {
    if (security != "starttls" && security != "none") {
      error = "mailSecurity is starttls, or none for a mail server on this machine: " + security;
      return false;
    }
    mail.security = security;
  }
  if (const std::string secret = configuration.Text("mailPasswordSecret"); !secret.empty()) {
    if (!IsSecretName(secret)) {
      error = "mailPasswordSecret is not a secret store entry name (letters, digits, '_', '-', '.'): " + secret;
      return false;
    }
    settings.mailPasswordSecret = secret;
  }
  mail.host = configuration.Text("mailHost");
  mail.senderName = configuration.Text("mailSenderName");
  mail.approvalLinkBase = configuration.Text("mailApprovalLinkBase");

  // These four have no usable default here, so mail is switched on only when they are all given.
  const std::pair<const char*, const std::string*> needed[] = {{"mailHost", &mail.host},
                                                               {"mailUser", &mail.user},
                                                               {"mailSenderName", &mail.senderName},
                                                               {"mailApprovalLinkBase", &mail.approvalLinkBase}};
  std::string missing;
  bool anyGiven = false;
  for (const auto& [key, value] : needed) {
    anyGiven |= !value->empty();
    // With just mailHost and mailUser given, this collects mailSenderName, mailApprovalLinkBase
    // for the notice.
    if (value->empty()) missing += (missing.empty() ? "" : ", ") + std::string(key);
  }
  // The optional keys count as given too, so a lone mailPort brings the notice; with no mail key
  // at all, mail stays off silently.
  for (const char* key : {"mailPort", "mailSecurity", "mailPasswordSecret"}) anyGiven |= !configuration.Text(key).empty();
  if (!missing.empty()) {
    if (anyGiven) settings.notices.push_back("upload mails are off: the mail settings lack " + missing);
    return true;
  }
  // Reached only with the four needed values present, so what is judged here is a complete set.
  if (const std::string problem = mail.Problem(); !problem.empty()) {
    error = problem;
    return false;
  }
  settings.mail = std::move(mail);
  return true;
}

}  // namespace

std::optional<FrontEndSettings> FrontEndSettings::Read(const AppConfiguration& configuration, std::string& error) {
  FrontEndSettings settings;
  settings.webPlayer = configuration.Text("webPlayer");
  if (!settings.webPlayer.empty() && (!IsWebAddress(settings.webPlayer) || !settings.webPlayer.ends_with('/'))) {
    error = "webPlayer is not an http:// or https:// address ending in \"/\": " + settings.webPlayer;
    return std::nullopt;
  }
  settings.answers = configuration.Text("answers");
  if (!settings.answers.empty() && !IsWebAddress(settings.answers)) {
    error = "answers is not an http:// or https:// address: " + settings.answers;
    return std::nullopt;
  }
  settings.broadcast = configuration.broadcast();
  if (!settings.broadcast.empty() && !IsIPv4(settings.broadcast)) {
    error = "broadcast is not an IPv4 address: " + settings.broadcast;
    return std::nullopt;
  }
  // The chain stops at the first failure, so the error text belongs to that setting.
  if (!ReadPort(configuration, "discoveryPort", settings.discoveryPort, error) ||
      !ReadPort(configuration, "syncPort", settings.syncPort, error) || !ReadMail(configuration, settings, error)) {
    return std::nullopt;
  }
  return settings;
}

void FrontEndSettings::Apply(engine::Scene& scene) {
  using namespace OrvoMobilePlayer::UI;
  if (!webPlayer.empty()) {
    for (auto* sheet : engine::FindAllInScene<VideoOptionsUI>(scene, true)) sheet->webPlayerBase = webPlayer;
    for (auto* sheet : engine::FindAllInScene<ImageOptionsUI>(scene, true)) sheet->webPlayerBase = webPlayer;
  }
  if (!answers.empty()) {
    for (auto* poster : engine::FindAllInScene<KestrionCommons::GoogleSheets::Connection::AnswerWebApp>(scene, true)) poster->webAppUrl = answers;
  }
  // The two discovery values are independent: either may be given alone, and the other keeps what
  // the scene set.
  for (auto* discovery : engine::FindAllInScene<engine::NetworkDiscovery>(scene, true)) {
    if (!broadcast.empty()) discovery->broadcastAddress = broadcast;
    if (discoveryPort) discovery->broadcastPort = *discoveryPort;
  }
  if (syncPort) {
    for (auto* manager : engine::FindAllInScene<engine::NetworkManager>(scene, true)) manager->networkPort = *syncPort;
  }
  if (mail && engine::FindInScene<UploadContent>(scene, true) != nullptr) {
    // The password is fetched here and not in Read, so a run without mail settings, or a scene
    // without UploadContent, does not touch the secret store.
    const engine::SecretStore secrets(engine::AppPaths::configPath(), engine::KeyKeeping::DesktopKeyring);
    std::string password = secrets.Get(mailPasswordSecret).value_or("");
    if (password.empty()) {
      // A missing password is reported but does not stop the setup: the mailer is still
      // configured, with an empty one.
      notices.push_back("upload mails log in with no password: the secret store has no entry " + mailPasswordSecret);
    }
    // The password is moved straight to the mailer; the settings object keeps just the name of its
    // entry.
    engine::Engine::Current().Extension<UploadMailer>().Configure(*mail, std::move(password));
  }
}

}  // namespace orvovr::app
