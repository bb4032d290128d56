/*
 * Answers sign-in, sign-up, token refresh, password-reset and account-deletion requests. Accounts
 * and the signing secret live in one JSON file, and refresh tokens in a line log that holds only
 * their hashes. Load has to succeed first, because it creates the issuer that makes and checks ID
 * tokens. Handle parses a body and passes it to the operation named; methods ending in Locked
 * expect the caller to hold mutex_. Requests compute password hashes outside that mutex, under a
 * limited number of turns, and therefore look at the accounts again once they hold it.
 */
#include "identity.h"

#include <sodium.h>

#include <algorithm>

#include "atomic_file.h"
#include "http_util.h"
#include "log.h"

namespace localbackend {

namespace {

using Json = nlohmann::json;

constexpr const char* kProjectId = "orvovr-local";

// The bodies carry texts ("returnSecureToken": "true"); other scalars are taken as their JSON text.
std::string Text(const Json& body, const char* key) {
  // Missing, null, array and object values all give an empty text, which the callers report as a
  // missing field. A number such as 123456 becomes "123456".
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_structured()) return {};
  return it->dump();
}

bool PlausibleEmail(const std::string& email) {
  const std::size_t at = email.find('@');
  if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos) return false;
  const std::string domain = email.substr(at + 1);
  const std::size_t dot = domain.find('.');
  if (domain.empty() || dot == std::string::npos || dot == 0 || domain.back() == '.') return false;
  // As unsigned char, bytes above 0x7f stay large; as a signed char they would be negative and be
  // refused as control characters.
  for (unsigned char c : email) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

std::size_t CodePoints(const std::string& text) {
  std::size_t count = 0;
  // Counts each byte that is not a UTF-8 continuation byte, so "é" with its two bytes is one
  // character.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

void IdentityError(httplib::Response& res, const std::string& keyword) {
  ReplyGoogleError(res, 400, keyword, "");
}

// Refresh tokens kept per account; a sign-in beyond them retires the oldest.
constexpr std::size_t kRefreshTokensPerAccount = 10;

// Holds a password turn for the scope that computes one hash.
class PasswordTurn {
 public:
  // Create it only after AwaitPasswordTurn returned true. The destructor gives the turn back on
  // every way out of the scope, and without a turn taken it would raise the number available.
  explicit PasswordTurn(std::function<void()> end) : end_(std::move(end)) {}
  PasswordTurn(const PasswordTurn&) = delete;
  PasswordTurn& operator=(const PasswordTurn&) = delete;
  ~PasswordTurn() { end_(); }

 private:
  std::function<void()> end_;
};

}  // namespace

// The number of checks is clamped to 1 to 64: a setting of 0 would otherwise let no sign-in
// through. Nothing is read from disk here; that is left to Load.
Identity::Identity(std::filesystem::path file, std::filesystem::path tokens_file, PasswordHashing hashing,
                   int token_ttl_s, std::function<std::int64_t()> now_ms, JsonLines& outbox, int password_checks,
                   std::chrono::milliseconds password_wait)
    : file_(std::move(file)), tokens_file_(std::move(tokens_file)), hashing_(hashing), token_ttl_s_(token_ttl_s),
      now_ms_(std::move(now_ms)), outbox_(outbox), password_turns_(std::clamp(password_checks, 1, 64)),
      password_wait_(password_wait) {}

// On false the 503 reply is already filled in, so the caller just returns and must not end a turn
// it never got.
bool Identity::AwaitPasswordTurn(httplib::Response& res) {
  if (password_turns_.try_acquire_for(password_wait_)) return true;
  res.set_header("Retry-After", "1");
  ReplyGoogleError(res, 503, "The service is busy checking passwords; try again shortly.", "UNAVAILABLE");
  return false;
}

void Identity::EndPasswordTurn() { password_turns_.release(); }

// Works on memory only; the log keeps the dropped lines until it is rewritten. accounts_ must be
// up to date, because a token whose uid is not in it is treated as belonging to a deleted account.
void Identity::PruneTokensLocked() {
  std::map<std::string, std::vector<std::pair<std::int64_t, std::string>>> by_account;
  for (const auto& [hash, token] : refresh_tokens_) by_account[token.uid].emplace_back(token.issued_ms, hash);
  for (auto& [uid, tokens] : by_account) {
    const bool deleted = !accounts_.count(uid);
    // Newest first, with the hash deciding between equal times. Of 12 tokens the entries at index
    // 10 and 11 are erased; for a deleted account the loop starts at 0 and erases them all.
    std::sort(tokens.begin(), tokens.end(), std::greater<>());
    for (std::size_t i = deleted ? 0 : kRefreshTokensPerAccount; i < tokens.size(); ++i) {
      refresh_tokens_.erase(tokens[i].second);
    }
  }
}

// Replaces the whole log with one line per token in memory, which also removes the lines of pruned
// tokens.
bool Identity::RewriteTokensLocked(std::string* error) {
  Json lines = Json::array();
  for (const auto& [hash, token] : refresh_tokens_) {
    lines.push_back({{"token", hash}, {"uid", token.uid}, {"issuedAt", token.issued_ms}});
  }
  return token_log_.Rewrite(lines, error);
}

bool Identity::Load(std::string* error) {
  std::lock_guard lock(mutex_);
  accounts_.clear();
  refresh_tokens_.clear();
  const auto text = ReadWholeFile(file_);
  // Without a readable accounts file the service starts empty with a new secret, and saves it at
  // once so that the next start finds the same one.
  if (!text) {
    secret_ = TokenIssuer::NewSecret();
    issuer_.emplace(secret_);
    return SaveLocked(error) && LoadTokensLocked(error);
  }
  // With exceptions turned off a syntax error gives a discarded value. That is not an object, so
  // it ends in the same "damaged" answer as a missing secret.
  const Json stored = Json::parse(*text, nullptr, false);
  if (!stored.is_object() || !stored.contains("secret") || !stored["secret"].is_string()) {
    if (error) *error = "accounts file " + file_.filename().string() + " is damaged";
    return false;
  }
  secret_ = stored["secret"].get<std::string>();
  issuer_.emplace(secret_);
  const Json accounts = stored.value("accounts", Json::object());
  const Json refresh = stored.value("refreshTokens", Json::object());
  if (!accounts.is_object() || !refresh.is_object()) {
    if (error) *error = "accounts file " + file_.filename().string() + " is damaged";
    return false;
  }
  // One damaged account fails the whole load. Skipping it would lose that account for good at the
  // next save, which writes only what is in memory.
  for (const auto& [uid, account] : accounts.items()) {
    if (!account.is_object() || !account.contains("email") || !account["email"].is_string() ||
        !account.contains("passwordHash") || !account["passwordHash"].is_string()) {
      if (error) *error = "accounts file " + file_.filename().string() + " holds a damaged account";
      return false;
    }
    // These two fields are optional: a missing or mistyped value counts as time 0 and as no
    // administrator.
    const Json created = account.value("createdAt", Json(0));
    const Json admin = account.value("admin", Json(false));
    accounts_[uid] = Account{account["email"].get<std::string>(), account["passwordHash"].get<std::string>(),
                             created.is_number_integer() ? created.get<std::int64_t>() : 0,
                             admin.is_boolean() && admin.get<bool>()};
  }
  // Tokens an older accounts file still holds are taken over into the token log.
  for (const auto& [hash, uid] : refresh.items()) {
    // The issue time 0 makes these the oldest, so they are the first to go when the account has
    // more than ten tokens.
    if (uid.is_string()) refresh_tokens_[hash] = RefreshToken{uid.get<std::string>(), 0};
  }
  return LoadTokensLocked(error);
}

// Runs after accounts_ is filled, otherwise the pruning would take all tokens for those of deleted
// accounts. A log line replaces a token with the same hash taken over from the accounts file, and
// so brings its real issue time.
bool Identity::LoadTokensLocked(std::string* error) {
  if (!token_log_.Open(tokens_file_, error)) return false;
  for (const auto& line : token_log_.All()) {
    if (!line.is_object() || !line.contains("token") || !line["token"].is_string() || !line.contains("uid") ||
        !line["uid"].is_string()) {
      // An unusable line is skipped instead of failing the start, and disappears with the rewrite
      // below.
      continue;
    }
    const Json issued = line.value("issuedAt", Json(0));
    const std::int64_t issued_ms = issued.is_number_integer() ? issued.get<std::int64_t>() : 0;
    refresh_tokens_[line["token"].get<std::string>()] = RefreshToken{line["uid"].get<std::string>(), issued_ms};
    // Carries the highest issue time over the restart, so new tokens rank after the stored ones
    // even if the clock has been set back.
    last_issued_ms_ = std::max(last_issued_ms_, issued_ms);
  }
  PruneTokensLocked();
  return RewriteTokensLocked(error);
}

// Writes the complete state each time, secret included. Refresh tokens are left out, which is why
// a sign-in does not touch this file.
bool Identity::SaveLocked(std::string* error) const {
  Json accounts = Json::object();
  for (const auto& [uid, account] : accounts_) {
    accounts[uid] = {{"email", account.email},
                     {"passwordHash", account.password_hash},
                     {"createdAt", account.created_ms}};
    if (account.admin) accounts[uid]["admin"] = true;
  }
  const Json stored = {{"secret", secret_}, {"accounts", accounts}};
  return WriteFileAtomically(file_, stored.dump(), error);
}

// The string libsodium returns contains the salt and the cost limits, so checking a password needs
// no setting and hashes made under either mode keep working. An empty result means the hash could
// not be computed, for example for lack of memory.
std::string Identity::HashPassword(const std::string& password) const {
  const bool minimal = hashing_ == PasswordHashing::Minimal;
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(),
                        minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    return {};
  }
  return hash;
}

std::optional<std::string> Identity::UidOfEmailLocked(const std::string& email) const {
  for (const auto& [uid, account] : accounts_) {
    // Compares exactly, so the address must already be in lower case, as it is in the stored
    // accounts.
    if (account.email == email) return uid;
  }
  return std::nullopt;
}

// Enters the refresh token in memory under its hash; the plain token exists only in the returned
// pair. RecordTokenLocked has to follow, or the token is gone after a restart.
std::pair<std::string, std::string> Identity::IssueLocked(const std::string& uid, const std::string& email) {
  std::string id_token = issuer_->Issue(uid, email, now_ms_() / 1000, token_ttl_s_);
  std::string refresh_token = TokenIssuer::NewRefreshToken();
  // Issue times strictly increase, so that "newest" is well defined however fast sign-ins come.
  last_issued_ms_ = std::max(last_issued_ms_ + 1, now_ms_());
  refresh_tokens_[TokenIssuer::Sha256Hex(refresh_token)] = RefreshToken{uid, last_issued_ms_};
  return {std::move(id_token), std::move(refresh_token)};
}

// Expects the entry that IssueLocked made for this token, as the uid and time for the log line are
// taken from it.
bool Identity::RecordTokenLocked(const std::string& refresh_token, std::string* error) {
  const std::string hash = TokenIssuer::Sha256Hex(refresh_token);
  const RefreshToken& token = refresh_tokens_[hash];
  if (!token_log_.Append({{"token", hash}, {"uid", token.uid}, {"issuedAt", token.issued_ms}}, error)) {
    // A token that could not be logged is withdrawn, so none works now that a restart would
    // forget.
    refresh_tokens_.erase(hash);
    return false;
  }
  // Taken before the pruning. With 11 tokens the log is rewritten once it has more than 1022
  // lines; until then lines of pruned tokens may stay, and the next load prunes them again.
  const std::size_t live = refresh_tokens_.size();
  PruneTokensLocked();
  // The log is compacted once it holds far more lines than live tokens.
  if (token_log_.Size() > 2 * live + 1000) return RewriteTokensLocked(error);
  return true;
}

bool Identity::AddSeedAccount(const std::string& email, const std::string& password, const std::string& local_id,
                              bool admin, std::string* error) {
  const std::string normalized = AsciiLower(email);
  if (!PlausibleEmail(normalized) || CodePoints(password) < 6) {
    if (error) *error = "seed account " + email + " has an invalid e-mail or a password under 6 characters";
    return false;
  }
  // Hashed before the lock is taken, so that the slow computation does not hold up other callers.
  const std::string hash = HashPassword(password);
  std::lock_guard lock(mutex_);
  // An address that already has an account counts as success and is left unchanged, password and
  // administrator flag included. Seeding can thus be repeated at every start.
  if (UidOfEmailLocked(normalized)) return true;
  accounts_[local_id.empty() ? TokenIssuer::NewUserId() : local_id] = Account{normalized, hash, now_ms_(), admin};
  return SaveLocked(error);
}

bool Identity::SetAdministrator(const std::string& uid, std::string* error) {
  std::lock_guard lock(mutex_);
  const auto account = accounts_.find(uid);
  if (account == accounts_.end()) {
    if (error) *error = "no such account";
    return false;
  }
  account->second.admin = true;
  return SaveLocked(error);
}

// Takes mutex_ itself, so it must not be called with the lock held. An empty token returns the
// default Auth without a check.
Identity::Auth Identity::Authenticate(std::string_view id_token) const {
  Auth auth;
  if (id_token.empty()) return auth;
  std::lock_guard lock(mutex_);
  const TokenIssuer::Checked checked = issuer_->Check(id_token, now_ms_() / 1000);
  // Set even when the token is then refused; DeleteAccount uses it to tell a vanished account from
  // a bad token.
  auth.uid = checked.uid;
  switch (checked.state) {
    case TokenIssuer::State::Invalid: auth.state = AuthState::Invalid; break;
    case TokenIssuer::State::Expired: auth.state = AuthState::Expired; break;
    case TokenIssuer::State::Valid: {
      const auto account = accounts_.find(checked.uid);
      // A token can outlive its account, so a valid one still counts as Invalid once the account
      // is deleted. The administrator flag comes from the account and not from the token, so a
      // change applies to tokens already issued.
      auth.state = account != accounts_.end() ? AuthState::Valid : AuthState::Invalid;
      auth.admin = account != accounts_.end() && account->second.admin;
      break;
    }
  }
  return auth;
}

void Identity::Handle(const std::string& operation, const httplib::Request& req, const std::string& body_text,
                      httplib::Response& res) {
  Json body;
  // Only the token operation accepts a form. The search for a substring also matches a
  // Content-Type with a charset after it.
  if (operation == "token" && req.get_header_value("Content-Type").find("application/x-www-form-urlencoded") !=
                                  std::string::npos) {
    body = Json::object();
    std::size_t start = 0;
    while (start < body_text.size()) {
      std::size_t amp = body_text.find('&', start);
      if (amp == std::string::npos) amp = body_text.size();
      const std::string_view pair(body_text.data() + start, amp - start);
      const std::size_t eq = pair.find('=');
      std::string key;
      std::string value;
      // A pair without "=" or with a broken escape is dropped, and a repeated name keeps its last
      // value. A form with nothing usable leaves an empty object, which Refresh answers with
      // MISSING_GRANT_TYPE.
      if (eq != std::string_view::npos && PercentDecode(pair.substr(0, eq), true, key) &&
          PercentDecode(pair.substr(eq + 1), true, value)) {
        body[key] = value;
      }
      start = amp + 1;
    }
  } else {
    body = Json::parse(body_text, nullptr, false);
  }
  if (!body.is_object()) {
    ReplyGoogleError(res, 400, "Invalid JSON payload received. The body is not a JSON object.", "INVALID_ARGUMENT");
    return;
  }
  if (operation == "verifyPassword") return VerifyPassword(body, res);
  if (operation == "signupNewUser") return SignUp(body, res);
  if (operation == "getOobConfirmationCode") return SendOobCode(body, res);
  if (operation == "accounts:delete") return DeleteAccount(body, res);
  if (operation == "token") return Refresh(body, res);
  ReplyGoogleError(res, 404, "Method not found.", "NOT_FOUND");
}

void Identity::VerifyPassword(const Json& body, httplib::Response& res) {
  const std::string email = AsciiLower(Text(body, "email"));
  const std::string password = Text(body, "password");
  if (!PlausibleEmail(email)) return IdentityError(res, "INVALID_EMAIL");
  if (password.empty()) return IdentityError(res, "MISSING_PASSWORD");
  // Copies of the id and the hash let the mutex go during the slow check, so other requests carry
  // on meanwhile.
  std::string uid;
  std::string hash;
  {
    std::lock_guard lock(mutex_);
    const auto found = UidOfEmailLocked(email);
    if (!found) return IdentityError(res, "EMAIL_NOT_FOUND");
    uid = *found;
    hash = accounts_[uid].password_hash;
  }
  {
    if (!AwaitPasswordTurn(res)) return;
    // Declared after the wait succeeded and inside this block, so the turn ends before the mutex
    // is taken again, on a wrong password too.
    const PasswordTurn turn([this] { EndPasswordTurn(); });
    if (crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) != 0) {
      return IdentityError(res, "INVALID_PASSWORD");
    }
  }
  std::lock_guard lock(mutex_);
  if (!accounts_.count(uid)) return IdentityError(res, "EMAIL_NOT_FOUND");  // deleted meanwhile
  auto [id_token, refresh_token] = IssueLocked(uid, email);
  std::string error;
  if (!RecordTokenLocked(refresh_token, &error)) {
    LogLine("identity: " + error);
    return ReplyGoogleError(res, 500, "Internal error encountered.", "INTERNAL");
  }
  ReplyJson(res, 200,
            {{"kind", "identitytoolkit#VerifyPasswordResponse"},
             {"localId", uid},
             {"email", email},
             {"displayName", ""},
             {"idToken", id_token},
             {"registered", true},
             {"refreshToken", refresh_token},
             {"expiresIn", std::to_string(token_ttl_s_)}});
}

// The address is looked up twice: first to refuse a known one without spending a password turn,
// then again under the lock that inserts the account, since the hash was computed without it.
void Identity::SignUp(const Json& body, httplib::Response& res) {
  const std::string email = AsciiLower(Text(body, "email"));
  const std::string password = Text(body, "password");
  if (!PlausibleEmail(email)) return IdentityError(res, "INVALID_EMAIL");
  if (password.empty()) return IdentityError(res, "MISSING_PASSWORD");
  if (CodePoints(password) < 6) return IdentityError(res, "WEAK_PASSWORD : Password should be at least 6 characters");
  {
    std::lock_guard lock(mutex_);
    if (UidOfEmailLocked(email)) return IdentityError(res, "EMAIL_EXISTS");
  }
  std::string hash;
  {
    if (!AwaitPasswordTurn(res)) return;
    const PasswordTurn turn([this] { EndPasswordTurn(); });
    hash = HashPassword(password);
  }
  if (hash.empty()) return ReplyGoogleError(res, 500, "Internal error encountered.", "INTERNAL");
  std::lock_guard lock(mutex_);
  if (UidOfEmailLocked(email)) return IdentityError(res, "EMAIL_EXISTS");  // a racing sign-up won
  const std::string uid = TokenIssuer::NewUserId();
  accounts_[uid] = Account{email, hash, now_ms_()};
  auto [id_token, refresh_token] = IssueLocked(uid, email);
  std::string error;
  // The account is saved before its token is logged, so the log gets no token for an account that
  // never reached the disk. If saving fails, the erase frees the address for another try.
  if (!SaveLocked(&error)) {
    accounts_.erase(uid);
    LogLine("identity: " + error);
    return ReplyGoogleError(res, 500, "Internal error encountered.", "INTERNAL");
  }
  if (!RecordTokenLocked(refresh_token, &error)) {  // the account stands; a sign-in gets a token
    LogLine("identity: " + error);
    return ReplyGoogleError(res, 500, "Internal error encountered.", "INTERNAL");
  }
  ReplyJson(res, 200,
            {{"kind", "identitytoolkit#SignupNewUserResponse"},
             {"idToken", id_token},
             {"email", email},
             {"refreshToken", refresh_token},
             {"expiresIn", std::to_string(token_ttl_s_)},
             {"localId", uid}});
}

// No mail is sent: the message is appended to the outbox, and the reply leaves the code out.
void Identity::SendOobCode(const Json& body, httplib::Response& res) {
  const std::string request_type = Text(body, "requestType");
  const std::string email = AsciiLower(Text(body, "email"));
  if (request_type.empty()) return IdentityError(res, "MISSING_REQ_TYPE");
  if (request_type != "PASSWORD_RESET") return IdentityError(res, "INVALID_REQ_TYPE");
  if (!PlausibleEmail(email)) return IdentityError(res, "INVALID_EMAIL");
  {
    std::lock_guard lock(mutex_);
    if (!UidOfEmailLocked(email)) return IdentityError(res, "EMAIL_NOT_FOUND");
  }
  const Json mail = {{"to", email},
                     {"requestType", request_type},
                     {"oobCode", TokenIssuer::NewCode(24)},
                     {"sentAt", Rfc3339Millis(now_ms_())}};
  std::string error;
  if (!outbox_.Append(mail, &error)) {
    LogLine("identity: " + error);
    return ReplyGoogleError(res, 500, "Internal error encountered.", "INTERNAL");
  }
  ReplyJson(res, 200, {{"kind", "identitytoolkit#GetOobConfirmationCodeResponse"}, {"email", email}});
}

void Identity::DeleteAccount(const Json& body, httplib::Response& res) {
  const std::string id_token = Text(body, "idToken");
  if (id_token.empty()) return IdentityError(res, "MISSING_ID_TOKEN");
  // Has to come before the lock below, because Authenticate locks the same mutex.
  const Auth auth = Authenticate(id_token);
  if (auth.state == AuthState::Expired) return IdentityError(res, "TOKEN_EXPIRED");
  if (auth.state != AuthState::Valid) {
    return IdentityError(res, auth.uid.empty() ? "INVALID_ID_TOKEN" : "USER_NOT_FOUND");
  }
  std::lock_guard lock(mutex_);
  const auto removed = accounts_.extract(auth.uid);
  // Between the check and the lock another request may have deleted the account; extract then
  // returns an empty node.
  if (!removed) return IdentityError(res, "USER_NOT_FOUND");
  // The account is no longer in accounts_, so this drops all its refresh tokens at once. Their log
  // lines go with the next rewrite, at the latest when the log is loaded again.
  PruneTokensLocked();
  std::string error;
  if (!SaveLocked(&error)) {
    LogLine("identity: " + error);
    return ReplyGoogleError(res, 500, "Internal error encountered.", "INTERNAL");
  }
  ReplyJson(res, 200, {{"kind", "identitytoolkit#DeleteAccountResponse"}});
}

// Issues a new ID token and hands the same refresh token back. Nothing stored changes, so no file
// is written.
void Identity::Refresh(const Json& body, httplib::Response& res) {
  const std::string grant_type = Text(body, "grant_type");
  const std::string refresh_token = Text(body, "refresh_token");
  if (grant_type.empty()) return IdentityError(res, "MISSING_GRANT_TYPE");
  if (grant_type != "refresh_token") return IdentityError(res, "INVALID_GRANT_TYPE");
  if (refresh_token.empty()) return IdentityError(res, "MISSING_REFRESH_TOKEN");
  std::lock_guard lock(mutex_);
  // The map is keyed by hash, so the token received is hashed before the lookup.
  const auto entry = refresh_tokens_.find(TokenIssuer::Sha256Hex(refresh_token));
  if (entry == refresh_tokens_.end()) return IdentityError(res, "INVALID_REFRESH_TOKEN");
  const auto account = accounts_.find(entry->second.uid);
  if (account == accounts_.end()) return IdentityError(res, "USER_NOT_FOUND");
  const std::string id_token = issuer_->Issue(account->first, account->second.email, now_ms_() / 1000, token_ttl_s_);
  ReplyJson(res, 200,
            {{"access_token", id_token},
             {"expires_in", std::to_string(token_ttl_s_)},
             {"token_type", "Bearer"},
             {"refresh_token", refresh_token},
             {"id_token", id_token},
             {"user_id", account->first},
             {"project_id", kProjectId}});
}

}  // namespace localbackend
