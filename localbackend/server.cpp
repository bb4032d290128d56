#include "server.h"

#include <sodium.h>
#include <sys/socket.h>

#include <deque>
#include <optional>
#include <thread>

#include <httplib.h>

#include "atomic_file.h"
#include "database.h"
#include "growing_thread_pool.h"
#include "guarded_http_server.h"
#include "http_util.h"
#include "identity.h"
#include "json_lines.h"
#include "log.h"
#include "probe_page.h"
#include "seed.h"
#include "sheets.h"
#include "sinks.h"
#include "smtp_sink.h"
#include "storage.h"

namespace localbackend {

namespace {

using Json = nlohmann::json;

enum class BodyRead { Ok, TooLarge, Failed };

BodyRead ReadBody(const httplib::Request& req, const httplib::ContentReader& reader, std::size_t limit,
                  std::string& body) {
  if (req.has_header("Content-Length") &&
      req.get_header_value<std::uint64_t>("Content-Length") > limit + kDrainAllowance) {
    return BodyRead::TooLarge;
  }
  std::uint64_t received = 0;
  const bool ok = reader([&](const char* data, std::size_t length) {
    received += length;
    if (received > limit) {
      body.clear();
      return received <= limit + kDrainAllowance;
    }
    body.append(data, length);
    return true;
  });
  if (received > limit) return BodyRead::TooLarge;
  return ok ? BodyRead::Ok : BodyRead::Failed;
}

// The Google services answer a missing key and a wrong key differently.
bool KeyAccepted(const httplib::Request& req, const std::string& api_key, httplib::Response& res) {
  if (!req.has_param("key")) {
    ReplyGoogleError(res, 403,
                     "Method doesn't allow unregistered callers (callers without established identity). "
                     "Please use API Key or other form of API consumer identity to call this API.",
                     "PERMISSION_DENIED");
    return false;
  }
  if (req.get_param_value("key") != api_key) {
    ReplyGoogleError(res, 400, "API key not valid. Please pass a valid API key.", "INVALID_ARGUMENT");
    return false;
  }
  return true;
}

std::int64_t ToMs(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// Header lines with a bare CR or LF inside are refused: a proxy in front would split them otherwise.
bool HeadersClean(const httplib::Request& req) {
  for (const auto& [name, value] : req.headers) {
    if (name.find_first_of("\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) {
      return false;
    }
  }
  return true;
}

}  // namespace

struct Server::Impl {
  explicit Impl(Options o) : options(std::move(o)), http(options.limits) {
    if (!options.clock) options.clock = [] { return std::chrono::system_clock::now(); };
  }

  std::int64_t NowMs() const { return ToMs(options.clock()); }

  bool Start();
  bool Prepare();
  void Route();
  void Dispatch(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader* reader);
  void HandleAdmin(const httplib::Request& req, const std::string& what, httplib::Response& res) const;
  // The index of the request's entry in the request record (administration reads are not recorded).
  std::size_t Record(const httplib::Request& req);
  void RecordBody(std::size_t index, const std::string& body);

  Options options;
  std::string error;
  std::string api_key;
  int port = -1;

  JsonLines outbox;
  JsonLines web_app_rows;
  JsonLines analytics_events;
  std::optional<Identity> identity;
  std::optional<Database> database;
  std::optional<Storage> storage;
  std::optional<Spreadsheets> sheets;
  std::optional<WebApp> web_app;
  std::optional<AnalyticsSink> analytics;
  std::optional<SmtpSink> smtp;

  GuardedHttpServer http;
  socket_t listen_socket = -1;
  std::thread thread;
  bool running = false;

  mutable std::mutex requests_mutex;
  std::deque<RequestRecord> requests;
  std::size_t requests_dropped = 0;  // entries cleared or past the limit, so indexes stay unique
};

bool Server::Impl::Prepare() {
  const auto& dir = options.data_dir;
  std::error_code ec;
  if (dir.empty()) {
    error = "no data folder given";
    return false;
  }
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot create the data folder: " + ec.message();
    return false;
  }
  RemoveStaleTempFiles(dir);
  auto now = [this] { return NowMs(); };
  identity.emplace(dir / "accounts.json", dir / "refresh_tokens.jsonl", options.password_hashing,
                   options.token_ttl_seconds, now, outbox, options.password_checks, options.password_wait,
                   options.email_privacy);
  database.emplace(dir / "database.json", now, [] { return randombytes_random(); });
  storage.emplace(dir / "storage", now);
  sheets.emplace(dir / "sheets.json");
  web_app.emplace(web_app_rows, options.refuse_every_nth_row, now);
  analytics.emplace(analytics_events, now);

  if (!outbox.Open(dir / "outbox.jsonl", &error) || !web_app_rows.Open(dir / "webapp_rows.jsonl", &error) ||
      !analytics_events.Open(dir / "analytics.jsonl", &error) || !identity->Load(&error) ||
      !database->Load(&error) || !storage->Prepare(&error) || !sheets->Load(&error)) {
    return false;
  }

  // The project file is written last: a folder without it is seeded (again) on start.
  const std::filesystem::path project_file = dir / "project.json";
  Json project = Json::parse(ReadWholeFile(project_file).value_or(""), nullptr, false);
  if (!project.is_object()) {
    std::string seed_key;
    for (const auto& seed : options.seed_dirs) {
      if (!ApplySeed(seed, "http://" + options.host + ":" + std::to_string(port) + "/",
                     SeedTargets{*database, *identity, *sheets, *storage}, seed_key, &error)) {
        return false;
      }
    }
    project = {{"apiKey", seed_key}};
    if (!WriteFileAtomically(project_file, project.dump(), &error)) return false;
  }
  api_key = options.api_key;
  if (api_key.empty()) api_key = project.value("apiKey", "");
  if (api_key.empty()) api_key = kDevelopmentApiKey;
  return true;
}

void Server::Impl::HandleAdmin(const httplib::Request& req, const std::string& what, httplib::Response& res) const {
  if (!options.admin_reads_open) {
    const Identity::Auth auth = identity->Authenticate(req.get_param_value("auth"));
    if (auth.state != Identity::AuthState::Valid) {
      return ReplyJson(res, 401, {{"error", "Administration reads need the administrator's token (?auth=)"}});
    }
    if (!auth.admin) return ReplyJson(res, 403, {{"error", "Administration reads are for the administrator"}});
  }
  if (what == "outbox") return ReplyJson(res, 200, outbox.All());
  if (what == "webapp-rows") return ReplyJson(res, 200, web_app_rows.All());
  if (what == "analytics") return ReplyJson(res, 200, analytics_events.All());
  if (what == "requests") {
    Json list = Json::array();
    std::lock_guard lock(requests_mutex);
    for (const auto& r : requests) list.push_back({{"method", r.method}, {"path", r.path}});
    return ReplyJson(res, 200, list);
  }
  if (what.empty()) {
    return ReplyJson(res, 200,
                     {{"outbox", outbox.All()}, {"webAppRows", web_app_rows.All()}, {"analytics", analytics_events.All()}});
  }
  ReplyJson(res, 404, {{"error", "Unknown administration read; try outbox, webapp-rows, analytics, requests"}});
}

std::size_t Server::Impl::Record(const httplib::Request& req) {
  std::string raw = RawPath(req);
  std::lock_guard lock(requests_mutex);
  if (StartsWith(raw, "/_admin/")) return SIZE_MAX;
  requests.push_back({req.method, std::move(raw), {}});
  const std::size_t index = requests_dropped + requests.size() - 1;
  while (requests.size() > options.request_log_limit) {
    requests.pop_front();
    ++requests_dropped;
  }
  return index;
}

void Server::Impl::RecordBody(std::size_t index, const std::string& body) {
  std::lock_guard lock(requests_mutex);
  // Entries dropped since the request arrived are gone.
  if (index >= requests_dropped && index - requests_dropped < requests.size()) {
    requests[index - requests_dropped].body = body;
  }
}

void Server::Impl::Dispatch(const httplib::Request& req, httplib::Response& res,
                            const httplib::ContentReader* reader) {
  const std::string& path = req.path;
  const std::string raw = RawPath(req);
  const bool get = req.method == "GET";
  const bool post = req.method == "POST";
  const std::size_t record = Record(req);

  // Storage uploads stream to disk; every other body is read whole, up to the body limit.
  if (StartsWith(raw, "/v0/b/")) {
    if (get) return storage->HandleGet(req, raw.substr(6), res);
    if (post && reader) {
      storage->HandleUpload(req, raw.substr(6), *reader, *identity, options.open, options.upload_limit, res);
      // A refused upload's body is left unread on the connection, so it cannot carry another request.
      if (res.status >= 400) res.set_header("Connection", "close");
      return;
    }
    return ReplyJson(res, 405, {{"error", {{"code", 405}, {"message", "Method not allowed here"}}}});
  }
  IgnoreRanges(req);
  std::string body;
  if (reader) {
    switch (ReadBody(req, *reader, options.body_limit, body)) {
      case BodyRead::Ok: break;
      case BodyRead::TooLarge:
        res.set_header("Connection", "close");
        return ReplyJson(res, 413, {{"error", "The request body is larger than this server accepts (" +
                                                  std::to_string(options.body_limit) + " bytes)"}});
      case BodyRead::Failed: return ReplyJson(res, 400, {{"error", "The request body could not be read"}});
    }
  }
  RecordBody(record, body);

  // The database checks access first and the depth below the written path itself.
  if (StartsWith(path, "/db/")) return database->Handle(req, path.substr(4), body, *identity, options.open, res);
  if (!JsonDepthWithin(body, kMaxDepth)) {
    return ReplyJson(res, 400, {{"error", "Invalid data; the body is nested deeper than " +
                                              std::to_string(kMaxDepth) + " levels"}});
  }

  static const std::string kRelyingParty = "/identitytoolkit/v3/relyingparty/";
  std::string identity_operation;
  if (StartsWith(path, kRelyingParty)) {
    identity_operation = path.substr(kRelyingParty.size());
    if (identity_operation != "verifyPassword" && identity_operation != "signupNewUser" &&
        identity_operation != "getOobConfirmationCode") {
      identity_operation.clear();
    }
  } else if (path == "/v1/accounts:delete") {
    identity_operation = "accounts:delete";
  } else if (path == "/v1/token") {
    identity_operation = "token";
  }
  if (!identity_operation.empty()) {
    if (!post) return ReplyGoogleError(res, 405, "Method not allowed.", "INVALID_ARGUMENT");
    if (!KeyAccepted(req, api_key, res)) return;
    return identity->Handle(identity_operation, req, body, res);
  }

  if (StartsWith(path, "/v4/spreadsheets/")) {
    if (!get) return ReplyGoogleError(res, 405, "Method not allowed.", "INVALID_ARGUMENT");
    if (!KeyAccepted(req, api_key, res)) return;
    return sheets->HandleGet(req, path.substr(17), res);
  }
  if (StartsWith(path, "/macros/s/")) {
    const std::string rest = path.substr(10);
    const std::size_t slash = rest.find('/');
    if (slash != std::string::npos && slash > 0 && rest.substr(slash) == "/exec") {
      if (!post) return ReplyJson(res, 405, {{"result", "error"}, {"error", "The web app takes POST"}});
      return web_app->HandlePost(rest.substr(0, slash), body, res);
    }
  }
  if (StartsWith(path, "/analytics/")) {
    if (!post) return ReplyJson(res, 405, {{"error", "The analytics sink takes POST"}});
    return analytics->HandlePost(path, body, res);
  }
  if (path == "/probe") {
    if (!get) return ReplyJson(res, 405, {{"error", "The probe page takes GET"}});
    return res.set_content(ProbePage(), "text/html; charset=utf-8");
  }
  if (StartsWith(path, "/_admin/")) {
    if (!get) return ReplyJson(res, 405, {{"error", "Administration reads take GET"}});
    return HandleAdmin(req, path.substr(8), res);
  }
  ReplyJson(res, 404, {{"error", "Not found: nothing is served at this path"}});
}

void Server::Impl::Route() {
  // "." would not match a decoded line break, and such a path must reach the handlers to be refused.
  static const char* kEveryPath = R"([\s\S]*)";
  const auto threads = static_cast<std::size_t>(std::max(options.threads, 1));
  http.new_task_queue = [threads] { return new GrowingThreadPool(threads); };
  http.set_keep_alive_max_count(1000);
  http.set_tcp_nodelay(true);  // replies go out in two writes; Nagle would hold the second
  // The library listens with a backlog of 5; a client opening many connections at once (the
  // catalogue load, the benchmark) would see connections dropped. The socket is listened on
  // again with a deeper queue once bound.
  // Only SO_REUSEADDR: a second server on a taken port must fail to bind, not share it.
  http.set_socket_options([this](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listen_socket = sock;
  });
  http.set_payload_max_length(std::numeric_limits<std::size_t>::max());
  http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    GuardedHttpServer::BodyStarts(options.limits, req.get_header_value<std::uint64_t>("Content-Length"));
    if (!HeadersClean(req)) {
      res.set_header("Connection", "close");
      ReplyJson(res, 400, {{"error", "A header line holds a bare CR or LF"}});
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) {
      ReplyJson(res, res.status, {{"error", {{"code", res.status}, {"message", "Request failed with status " + std::to_string(res.status)}}}});
    }
  });
  if (options.log_requests) {
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
      // The path only: queries carry keys and tokens, bodies carry passwords.
      LogLine(req.method + " " + RawPath(req) + " " + std::to_string(res.status));
    });
  }
  http.Get(kEveryPath, [this](const httplib::Request& req, httplib::Response& res) { Dispatch(req, res, nullptr); });
  auto with_body = [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
    Dispatch(req, res, &reader);
  };
  http.Post(kEveryPath, with_body);
  http.Put(kEveryPath, with_body);
  http.Patch(kEveryPath, with_body);
  http.Delete(kEveryPath, with_body);
}

bool Server::Impl::Start() {
  if (running) return true;
  if (sodium_init() < 0) {
    error = "libsodium could not start";
    return false;
  }
  Route();
  if (options.port == 0) {
    port = http.bind_to_any_port(options.host);
  } else {
    port = http.bind_to_port(options.host, options.port) ? options.port : -1;
  }
  if (port > 0 && listen_socket >= 0) ::listen(listen_socket, 1024);
  if (port <= 0) {
    error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
    return false;
  }
  if (!Prepare()) {
    http.stop();
    return false;
  }
  if (options.smtp_port >= 0) {
    smtp.emplace(SmtpOptions{options.host, options.smtp_port, options.smtp_user, options.smtp_password,
                             options.smtp_refuse_first},
                 outbox, [this] { return NowMs(); });
    if (!smtp->Start(&error)) {
      http.stop();
      return false;
    }
  }
  thread = std::thread([this] { http.listen_after_bind(); });
  while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  running = true;
  return true;
}

Server::Server(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

Server::~Server() { Stop(); }

bool Server::Start() { return impl_->Start(); }

void Server::Stop() {
  if (!impl_->running) return;
  impl_->http.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  if (impl_->smtp) impl_->smtp->Stop();
  impl_->running = false;
}

const std::string& Server::LastError() const { return impl_->error; }

int Server::SmtpPort() const { return impl_->smtp ? impl_->smtp->Port() : -1; }
int Server::Port() const { return impl_->port; }
std::string Server::BaseUrl() const { return "http://" + impl_->options.host + ":" + std::to_string(impl_->port) + "/"; }
std::string Server::DatabaseRoot() const { return BaseUrl() + "db/"; }
std::string Server::StorageRoot(const std::string& bucket) const { return BaseUrl() + "v0/b/" + bucket + "/o/"; }
const std::string& Server::ApiKey() const { return impl_->api_key; }

std::vector<RequestRecord> Server::Requests() const {
  std::lock_guard lock(impl_->requests_mutex);
  return {impl_->requests.begin(), impl_->requests.end()};
}

void Server::ClearRequests() {
  std::lock_guard lock(impl_->requests_mutex);
  impl_->requests_dropped += impl_->requests.size();
  impl_->requests.clear();
}

nlohmann::json Server::Outbox() const { return impl_->outbox.All(); }
nlohmann::json Server::WebAppRows() const { return impl_->web_app_rows.All(); }
nlohmann::json Server::AnalyticsEvents() const { return impl_->analytics_events.All(); }

nlohmann::json Server::ReadDatabase(const std::string& path) const {
  DbPath parsed;
  if (!impl_->database || !ParseDbPath(path, parsed, nullptr)) return nullptr;
  return impl_->database->Read(parsed);
}

void Server::WriteDatabase(const std::string& path, const nlohmann::json& value) {
  DbPath parsed;
  std::string error;
  if (!impl_->database || !ParseDbPath(path, parsed, &error) || !impl_->database->Write(parsed, value, &error)) {
    LogLine("database: in-process write refused: " + error);
  }
}

TestAccount Server::CreateAdministrator(const std::string& email, const std::string& password) {
  TestAccount account = CreateAccount(email, password);
  std::string error;
  if (!account.local_id.empty() && !impl_->identity->SetAdministrator(account.local_id, &error)) {
    LogLine("identity: cannot mark the administrator: " + error);
    return {};
  }
  return account;
}

TestAccount Server::CreateAccount(const std::string& email, const std::string& password) {
  TestAccount account;
  httplib::Client client(impl_->options.host, impl_->port);
  const Json body = {{"email", email}, {"password", password}, {"returnSecureToken", true}};
  auto reply = client.Post(("/identitytoolkit/v3/relyingparty/signupNewUser?key=" + impl_->api_key).c_str(),
                           body.dump(), "application/json");
  if (!reply || reply->status != 200) return account;
  const Json parsed = Json::parse(reply->body, nullptr, false);
  if (!parsed.is_object()) return account;
  account.local_id = parsed.value("localId", "");
  account.email = parsed.value("email", "");
  account.id_token = parsed.value("idToken", "");
  account.refresh_token = parsed.value("refreshToken", "");
  return account;
}

}  // namespace localbackend
