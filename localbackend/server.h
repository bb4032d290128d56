#pragma once

// The local stand-in of the cloud services, served on one loopback port:
//   <base>db/...json                                realtime database
//   <base>identitytoolkit/v3/relyingparty/...       identity (legacy endpoints)
//   <base>v1/accounts:delete, <base>v1/token        account deletion, token refresh
//   <base>v0/b/<bucket>/o/...                       cloud storage
//   <base>v4/spreadsheets/...                       spreadsheet reads
//   <base>macros/s/<id>/exec                        spreadsheet web app
//   <base>analytics/...                             analytics sink
//   <base>probe                                     connectivity probe page
//   <base>_admin/...                                outbox, web-app rows, analytics, request log
// Tests start it in-process on a free port; the executable orvovr-localbackend wraps it.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace localbackend {

// Web API key used when neither the options nor the seed give one (39 characters, like a real key).
inline constexpr const char* kDevelopmentApiKey = "AIzaSyOrvoVRLocalDevelopmentKey00000000";

using Clock = std::function<std::chrono::system_clock::time_point()>;

enum class PasswordHashing {
  Interactive,  // libsodium's interactive limits (the default)
  Minimal,      // libsodium's minimum limits, for test suites that create many accounts
};

struct ConnectionLimits {
  std::chrono::milliseconds header_timeout{10'000};  // from a request's first byte to its last header line
  std::chrono::milliseconds body_timeout{30'000};    // for the body, plus the time it takes at the rate below
  std::uint64_t min_body_rate = 256u << 10;          // bytes per second a body may take, at the least
  std::size_t connections_per_client = 128;          // further connections are answered 503 and closed
};

struct Options {
  std::filesystem::path data_dir;                  // required; created when missing
  std::vector<std::filesystem::path> seed_dirs;    // loaded only on first start (empty data folder)
  std::string api_key;                             // empty: from the seed, else kDevelopmentApiKey
  std::string host = "127.0.0.1";
  int port = 0;                                    // 0: a free port
  bool open = false;                               // access rules off
  int token_ttl_seconds = 3600;
  std::size_t body_limit = 16u << 20;              // JSON request bodies
  std::uint64_t upload_limit = std::uint64_t{4} << 30;  // storage uploads, streamed to disk
  int refuse_every_nth_row = 0;                    // web app refuses attempt N, 2N, ... (0: never)
  Clock clock;                                     // empty: the system clock
  PasswordHashing password_hashing = PasswordHashing::Interactive;
  bool log_requests = false;                       // one stdout line per request (method, path, status)
  ConnectionLimits limits;
  int threads = 256;                               // connections served at once (above any one client's cap)
  int password_checks = 4;                         // password hashes computed at once (64 MiB each)
  std::chrono::milliseconds password_wait{2'000};  // a sign-in waits this long for a turn, then gets 503
  bool admin_reads_open = false;                   // _admin/ reads without the administrator's token (tests)
  // Requests the in-process log keeps, the oldest dropped first: a test reads the last few, and a
  // server left running (the demo) would otherwise hold every request and body it ever had.
  std::size_t request_log_limit = 4096;
  // Sign-in answers a wrong password and an unknown e-mail alike (INVALID_LOGIN_CREDENTIALS), as
  // identity projects with e-mail enumeration protection do.
  bool email_privacy = false;
  // The mail sink: -1 off, 0 a free port. With a user and password, AUTH must name that account.
  int smtp_port = -1;
  std::string smtp_user;
  std::string smtp_password;
  int smtp_refuse_first = 0;  // the first N messages are answered 451
};

struct RequestRecord {
  std::string method;
  std::string path;  // as sent, without the query
  // The body as received, storage uploads aside: tests check what a client sent. Kept in-process
  // only, never served over HTTP or logged (identity bodies carry passwords).
  std::string body;
  bool operator==(const RequestRecord&) const = default;
};

struct TestAccount {
  std::string local_id;
  std::string email;
  std::string id_token;
  std::string refresh_token;
};

class Server {
 public:
  explicit Server(Options options);
  ~Server();  // stops
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Loads the data folder (seeding it on first start), binds and serves on a background thread.
  // False when the folder, the seed or the port cannot be used; LastError() says why.
  bool Start();
  void Stop();
  const std::string& LastError() const;

  int Port() const;
  std::string BaseUrl() const;                                // "http://127.0.0.1:PORT/"
  std::string DatabaseRoot() const;                           // BaseUrl() + "db/"
  std::string StorageRoot(const std::string& bucket) const;   // BaseUrl() + "v0/b/" + bucket + "/o/"
  const std::string& ApiKey() const;
  int SmtpPort() const;  // -1 without the mail sink

  // Test conveniences. The reads are consistent snapshots taken in-process.
  // The last request_log_limit requests, in arrival order; /_admin/ reads are not recorded.
  std::vector<RequestRecord> Requests() const;
  void ClearRequests();
  // Array of {"to","requestType","oobCode","sentAt"}; a mail of the sink has "requestType" "SMTP",
  // "from", "subject", "headerFrom" and "body" ("\n" line ends).
  nlohmann::json Outbox() const;
  nlohmann::json WebAppRows() const;       // array of {"webApp","row","receivedAt"}
  nlohmann::json AnalyticsEvents() const;  // array of {"path","event","receivedAt"}
  nlohmann::json ReadDatabase(const std::string& path) const;  // "a/b" as the REST read gives it (null when missing)
  // Replaces the node at path in-process (no access rules), persisted like any accepted write.
  void WriteDatabase(const std::string& path, const nlohmann::json& value);
  // Signs up through the real identity endpoint; an empty local_id when refused.
  TestAccount CreateAccount(const std::string& email, const std::string& password);
  // The same, marked as the administrator (as a seed account with "admin": true is).
  TestAccount CreateAdministrator(const std::string& email, const std::string& password);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace localbackend
