/*
 * Loads and checks the mail settings, builds the message text and sends it over SMTP with libcurl.
 * Send queues a mail on the main thread, PreFrame starts the front entry once it is due, and a
 * worker runs Transmit on copies of everything it needs. The result is posted back to the main
 * thread, which removes the entry or gives it a new due time. The queue state is held by shared
 * pointer, and jobs keep a weak one, so an answer that arrives after the mailer is gone is
 * dropped.
 */
#include "phone/upload/upload_mail.h"

#include <curl/curl.h>

#include <ctime>
#include <deque>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace OrvoMobilePlayer::UI {

namespace {

bool IsLoopback(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "::1"; }

// Existing CRs are dropped before each LF is expanded, so text that already has CRLF does not end
// up with CR CR LF.
std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += "\r\n";
    else out.push_back(c);
  }
  return out;
}

// A header value keeps no line break, so nothing can be added to the message's headers.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) out.push_back(c == '\r' || c == '\n' ? ' ' : c);
  return out;
}

std::string RfcDate() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // The re-entrant form fills a local struct. The result is UTC, which is what the literal +0000
  // in the format states.
  gmtime_r(&now, &utc);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
  return text;
}

// Read cursor over one message: `sent` never exceeds the length of `text`, and the rest is what
// libcurl has still to fetch.
struct Payload {
  std::string text;
  std::size_t sent = 0;
};

// libcurl calls this repeatedly for the next piece. A piece is at most size * count bytes, and
// returning 0 once everything is sent marks the end of the message.
std::size_t ReadPayload(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* payload = static_cast<Payload*>(user);
  const std::size_t n = std::min(size * count, payload->text.size() - payload->sent);
  payload->text.copy(buffer, n, payload->sent);
  payload->sent += n;
  return n;
}

// One SMTP conversation; empty on success, else the client's or the server's reason. Runs on a worker.
std::string Transmit(const MailSettings& settings, const std::string& password, const Mail& mail,
                     const std::string& message) {
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return "the mail client could not be created";
  Payload payload{message, 0};
  // Zeroed first, so that after a failure an empty buffer means libcurl left no detail and the
  // generic text for the code is used instead.
  char error[CURL_ERROR_SIZE] = {0};
  const std::string url = "smtp://" + settings.host + ":" + std::to_string(settings.port);
  const std::string from = "<" + settings.user + ">";
  // The list copies the string, so the temporary may go, but the list itself must live until the
  // transfer is over.
  curl_slist* recipients = curl_slist_append(nullptr, ("<" + mail.to + ">").c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadPayload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &payload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  // Keeps libcurl from using signals for its timeouts, which is needed because this runs on a
  // worker thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(settings.timeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings.timeoutSeconds));
  // Both conditions are needed to go without TLS. In all other cases CURLUSESSL_ALL makes the
  // transfer fail if the connection cannot be upgraded.
  const bool plain = settings.security == "none" && IsLoopback(settings.host);
  curl_easy_setopt(curl, CURLOPT_USE_SSL, plain ? static_cast<long>(CURLUSESSL_NONE) : static_cast<long>(CURLUSESSL_ALL));
  // Without a password no login is attempted, which suits a local mail sink.
  if (!settings.user.empty() && !password.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, settings.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
  }
  // Blocks until the conversation ends or times out. `payload`, `error`, `url` and `recipients`
  // are all used during this call.
  const CURLcode code = curl_easy_perform(curl);
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
  if (code == CURLE_OK) return {};
  return error[0] != 0 ? std::string(error) : std::string(curl_easy_strerror(code));
}

}  // namespace

std::optional<MailSettings> MailSettings::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "the settings file cannot be read";
    return std::nullopt;
  }
  // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
  // check turns into an error.
  const auto json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("uploadMail") || !json["uploadMail"].is_object()) {
    error = "the settings file has no upload mail settings";
    return std::nullopt;
  }
  const auto& m = json["uploadMail"];
  MailSettings s;
  // A missing key takes the default given here, while a key of the wrong type throws. A missing
  // host becomes an empty string, which Problem then refuses.
  try {
    s.host = m.value("host", "");
    s.port = m.value("port", 587);
    s.user = m.value("user", "");
    s.senderName = m.value("senderName", "");
    s.approvalLinkBase = m.value("approvalLinkBase", "");
    s.security = m.value("security", "starttls");
    s.attempts = m.value("attempts", 3);
    s.retrySeconds = m.value("retrySeconds", 30.0f);
  } catch (const nlohmann::json::exception&) {
    error = "the upload mail settings have a value of the wrong kind";
    return std::nullopt;
  }
  // Assigned on success too, so a caller's old error text is cleared.
  error = s.Problem();
  if (!error.empty()) return std::nullopt;
  return s;
}

std::string MailSettings::Problem() const {
  // The user must itself be a mail address because it is placed in the envelope and the From
  // header.
  if (host.empty() || !IsMailAddress(user) || port <= 0 || port > 65535 || attempts < 1) {
    return "the upload mail settings need a host, a port and the account's address";
  }
  if (security != "starttls" && !(security == "none" && IsLoopback(host))) {
    return "the upload mail connection must use STARTTLS";
  }
  return {};
}

bool IsMailAddress(const std::string& text) {
  const auto at = text.find('@');
  if (at == std::string::npos || at == 0 || text.find('@', at + 1) != std::string::npos || text.size() > 254) return false;
  // Read as unsigned so that UTF-8 bytes from 0x80 up are not taken for negative values and
  // refused as control characters.
  for (unsigned char c : text) {
    if (c <= ' ' || c == 0x7f || c == '<' || c == '>' || c == ',' || c == ';' || c == '"' || c == '\\') return false;
  }
  const std::string domain = text.substr(at + 1);
  const auto dot = domain.find('.');
  // The first test also covers an empty domain, as in "ada@", before back() is called on it. A dot
  // at position 0, as in "ada@.org", is refused.
  return dot != std::string::npos && dot > 0 && domain.back() != '.' && domain.find("..") == std::string::npos;
}

// The sender and recipient addresses go in as they are, so they must have passed IsMailAddress
// first; only the display name and subject are flattened here.
std::string MailMessage(const MailSettings& settings, const Mail& mail, const std::string& date) {
  std::string head;
  head += "Date: " + date + "\r\n";
  head += "From: \"" + OneLine(settings.senderName) + "\" <" + settings.user + ">\r\n";
  head += "To: <" + mail.to + ">\r\n";
  head += "Subject: " + OneLine(mail.subject) + "\r\n";
  // The empty line at the end separates the headers from the body.
  head += "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
  return head + Crlf(mail.body) + "\r\n";
}

struct UploadMailer::State {
  struct Entry {
    Mail mail;
    MailReport report;
    int attempts = 0;
    // Engine time at which the next attempt may start.
    float due = 0;
    bool sending = false;
  };
  MailSettings settings;
  std::string password;
  bool configured = false;
  std::deque<std::shared_ptr<Entry>> queue;  // touched on the main thread only
};

UploadMailer::UploadMailer() : state_(std::make_shared<State>()) {}

// Does not check the settings itself. PreFrame copies them anew for each attempt, so a new
// configuration applies from the next attempt on.
void UploadMailer::Configure(MailSettings settings, std::string password) {
  state_->settings = std::move(settings);
  state_->password = std::move(password);
  state_->configured = true;
}

bool UploadMailer::Configured() const { return state_->configured; }

UploadMailer::~UploadMailer() = default;

const MailSettings& UploadMailer::settings() const { return state_->settings; }

std::size_t UploadMailer::Pending() const { return state_->queue.size(); }

void UploadMailer::Send(Mail mail, MailReport report) {
  if (!IsMailAddress(mail.to)) {
    engine::Log::Info("Email error: the recipient is not a valid address");
    // Reported before Send returns, so the caller's report must be ready to run inside the call.
    if (report) report(MailOutcome::GivenUp, "the recipient is not a valid address");
    return;
  }
  auto entry = std::make_shared<State::Entry>();
  entry->mail = std::move(mail);
  entry->report = std::move(report);
  entry->due = engine::Time::time();
  state_->queue.push_back(std::move(entry));
  // Starts the mail right away when nothing is ahead of it, instead of waiting for the next frame.
  PreFrame();
}

void UploadMailer::PreFrame() {
  // One conversation at a time, in the order the mails were sent.
  auto& engineRef = engine::Engine::Current();
  const float now = engine::Time::time();
  if (state_->queue.empty()) return;
  const auto entry = state_->queue.front();
  // A mail waiting for its retry stays at the front, so the ones behind it wait as well.
  if (entry->sending || entry->due > now) return;
  {
    // Set before the job is posted, so that later frames do not start the same mail twice.
    entry->sending = true;
    ++entry->attempts;
    // The worker gets copies and never reads the state, which belongs to the main thread.
    std::weak_ptr<State> weak = state_;
    const MailSettings settings = state_->settings;
    const std::string password = state_->password;
    const Mail mail = entry->mail;
    const std::string message = MailMessage(settings, mail, RfcDate());
    auto* main = &engineRef.MainThread();
    engineRef.Workers().Post([weak, entry, settings, password, mail, message, main] {
      std::string failure = Transmit(settings, password, mail, message);
      main->Post([weak, entry, failure = std::move(failure)] {
        auto state = weak.lock();
        if (!state) return;
        entry->sending = false;
        MailOutcome outcome = MailOutcome::Sent;
        if (failure.empty()) {
          engine::Log::Info("Email sent!");
        } else {
          engine::Log::Info("Email error: " + failure);
          // With attempts = 3, failures 1 and 2 give Retrying and the third gives GivenUp.
          outcome = entry->attempts < state->settings.attempts ? MailOutcome::Retrying : MailOutcome::GivenUp;
          entry->due = engine::Time::time() + state->settings.retrySeconds;
        }
        // Removed before the report runs, so a report that calls Send or Pending sees the queue
        // without this mail.
        if (outcome != MailOutcome::Retrying) std::erase(state->queue, entry);
        if (entry->report) entry->report(outcome, failure);
      });
    });
  }
}

}  // namespace OrvoMobilePlayer::UI
