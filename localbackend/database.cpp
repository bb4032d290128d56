#include "database.h"

#include <algorithm>

#include "access_rules.h"
#include "atomic_file.h"
#include "http_util.h"
#include "log.h"

namespace localbackend {

namespace {

void DbError(httplib::Response& res, int status, const std::string& message) {
  ReplyJson(res, status, {{"error", message}});
}

void MergeInto(Json& into, const Json& from) {
  if (!into.is_object() || !from.is_object()) {
    into = from;
    return;
  }
  for (const auto& [key, child] : from.items()) MergeInto(into[key], child);
}

bool IsPrefix(const DbPath& a, const DbPath& b) {
  if (a.size() > b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

std::string Dump(const Json& value, bool pretty) {
  return value.dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

constexpr const char* kUnparsable = "Invalid data; couldn't parse JSON object, array, or value.";

}  // namespace

Database::Database(std::filesystem::path file, std::function<std::int64_t()> now_ms, PushIdGenerator::Random random)
    : file_(std::move(file)), now_ms_(std::move(now_ms)), push_ids_(std::move(random)) {}

bool Database::Load(std::string* error) {
  const auto text = ReadWholeFile(file_);
  std::unique_lock lock(tree_mutex_);
  if (!text) {
    tree_.Reset(Json());
    return true;
  }
  Json stored = Json::parse(*text, nullptr, false);
  if (stored.is_discarded()) {
    if (error) *error = "database file " + file_.filename().string() + " is damaged";
    return false;
  }
  tree_.Reset(std::move(stored));
  return true;
}

bool Database::Merge(const Json& value, std::string* error) {
  Json stored;
  if (!ToStored(value, stored, error)) return false;
  std::uint64_t version = 0;
  {
    std::unique_lock lock(tree_mutex_);
    Json root = tree_.Root();
    MergeInto(root, stored);
    tree_.Reset(std::move(root));
    version = ++version_;
  }
  return WaitDurable(version, error);
}

Json Database::Read(const DbPath& path) const {
  std::shared_lock lock(tree_mutex_);
  return tree_.Read(path);
}

std::shared_ptr<const std::string> Database::ReadText(const DbPath& path) const {
  std::string key;
  for (const auto& segment : path) key += "/" + segment;
  std::shared_lock lock(tree_mutex_);
  {
    std::lock_guard cache_lock(cache_mutex_);
    const auto hit = read_cache_.find(key);
    if (hit != read_cache_.end() && hit->second.first == version_) return hit->second.second;
  }
  auto text = std::make_shared<const std::string>(RenderText(tree_.Find(path)));
  std::lock_guard cache_lock(cache_mutex_);
  if (read_cache_.size() >= 256) read_cache_.clear();
  read_cache_[key] = {version_, text};
  return text;
}

bool Database::Write(const DbPath& path, const Json& value, std::string* error) {
  Json stored;
  if (!ToStored(value, stored, error)) return false;
  std::uint64_t version = 0;
  {
    std::unique_lock lock(tree_mutex_);
    tree_.Set(path, std::move(stored));
    version = ++version_;
  }
  return WaitDurable(version, error);
}

bool Database::WaitDurable(std::uint64_t version, std::string* error) {
  std::unique_lock lock(flush_mutex_);
  while (durable_version_ < version) {
    if (flushing_) {
      flushed_.wait(lock);
      continue;
    }
    // This writer flushes for everyone waiting: one file write covers every version so far.
    flushing_ = true;
    lock.unlock();
    std::string text;
    std::uint64_t snapshot = 0;
    {
      std::shared_lock tree_lock(tree_mutex_);
      text = tree_.Root().dump(-1, ' ', false, Json::error_handler_t::replace);
      snapshot = version_;
    }
    const bool ok = WriteFileAtomically(file_, text, error);
    lock.lock();
    flushing_ = false;
    if (ok) durable_version_ = std::max(durable_version_, snapshot);
    flushed_.notify_all();
    if (!ok) return false;
  }
  return true;
}

void Database::Handle(const httplib::Request& req, const std::string& db_path, const std::string& body,
                      const Identity& identity, bool open, httplib::Response& res) {
  constexpr std::string_view kJsonEnd = ".json";
  if (db_path.size() < kJsonEnd.size() || db_path.compare(db_path.size() - kJsonEnd.size(), kJsonEnd.size(),
                                                          kJsonEnd) != 0) {
    return DbError(res, 404, "Not found: database paths end in .json");
  }
  DbPath path;
  std::string error;
  if (!ParseDbPath(std::string_view(db_path).substr(0, db_path.size() - kJsonEnd.size()), path, &error)) {
    return DbError(res, 400, error);
  }
  bool pretty = false;
  bool silent = false;
  for (const auto& [key, value] : req.params) {
    if (key == "auth") continue;
    if (key == "print" && (value == "pretty" || value == "silent")) {
      pretty = value == "pretty";
      silent = value == "silent";
      continue;
    }
    return DbError(res, 400, "Query parameter " + key + " is not supported here");
  }

  const Identity::Auth auth = identity.Authenticate(req.get_param_value("auth"));
  if (auth.state == Identity::AuthState::Invalid) return DbError(res, 401, "Could not parse auth token.");
  if (auth.state == Identity::AuthState::Expired) return DbError(res, 401, "Auth token is expired");

  if (req.method == "GET") {
    if (!open && !ReadAllowed(path, auth)) return DbError(res, 401, "Permission denied");
    if (req.get_header_value("X-Firebase-ETag") == "true") res.set_header("ETag", EtagOf(*ReadText(path)));
    if (pretty) return ReplyJsonText(res, 200, Dump(Read(path), true));
    return ReplyJsonText(res, 200, *ReadText(path));
  }

  // Whoever may not write here at all is refused before their body is looked at.
  if (!open && !MayWriteBelow(path, auth)) return DbError(res, 401, "Permission denied");
  std::vector<Target> targets;
  Json sent;
  if (req.method == "PUT" || req.method == "PATCH" || req.method == "POST") {
    // PATCH keys and POST names add a level below the path.
    const std::size_t below = path.size() + (req.method == "PUT" ? 0 : 1);
    if (below > kMaxDepth || !JsonDepthWithin(body, kMaxDepth - below)) {
      return DbError(res, 400, "Invalid data; the value is nested deeper than " + std::to_string(kMaxDepth) +
                                   " levels below the root");
    }
    sent = Json::parse(body, nullptr, false);
    if (sent.is_discarded()) return DbError(res, 400, kUnparsable);
  }
  std::string reply;
  if (req.method == "PUT") {
    Json stored;
    if (!ToStored(sent, stored, &error)) return DbError(res, 400, error);
    targets.push_back({path, std::move(stored)});
    reply = Dump(sent, pretty);
  } else if (req.method == "PATCH") {
    if (!sent.is_object()) {
      return DbError(res, 400, "Invalid data; couldn't parse JSON object. Are you sending a JSON object with valid key names?");
    }
    for (const auto& [key, child] : sent.items()) {
      DbPath relative;
      if (!ParseDbPath(key, relative, &error) || relative.empty()) {
        return DbError(res, 400, "Invalid data; couldn't parse key \"" + key + "\"");
      }
      Json stored;
      if (!ToStored(child, stored, &error)) return DbError(res, 400, error);
      DbPath full = path;
      full.insert(full.end(), relative.begin(), relative.end());
      targets.push_back({std::move(full), std::move(stored)});
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
      for (std::size_t j = 0; j < targets.size(); ++j) {
        if (i != j && IsPrefix(targets[i].path, targets[j].path)) {
          return DbError(res, 400, "Invalid data; a path in the update is an ancestor of another path");
        }
      }
    }
    reply = Dump(sent, pretty);
  } else if (req.method == "POST") {
    Json stored;
    if (!ToStored(sent, stored, &error)) return DbError(res, 400, error);
    const std::string key = push_ids_.Next(now_ms_());
    DbPath full = path;
    full.push_back(key);
    targets.push_back({std::move(full), std::move(stored)});
    reply = Json{{"name", key}}.dump();
  } else if (req.method == "DELETE") {
    // Any body a DELETE carries is ignored.
    targets.push_back({path, Json()});
    reply = "null";
  } else {
    return DbError(res, 405, "Method not allowed");
  }
  ApplyWrite(req, path, std::move(targets), auth, open, silent ? std::string() : reply, res);
  if (silent && res.status == 200) {
    res.status = 204;
    res.body.clear();
  }
}

bool Database::WritesAllowed(const std::vector<Target>& targets, const Identity::Auth& auth) const {
  if (auth.state == Identity::AuthState::Valid && auth.admin) return true;
  // Each record the targets touch is judged as stored and as the write would leave it.
  std::vector<std::pair<DbPath, JsonTree>> records;
  for (const auto& target : targets) {
    DbPath record = RecordOf(target.path);
    if (!IsRecord(record)) return false;
    auto it = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.first == record; });
    if (it == records.end()) {
      JsonTree after;
      const Json* stored = tree_.Find(record);
      after.Reset(stored ? *stored : Json());
      records.emplace_back(std::move(record), std::move(after));
      it = std::prev(records.end());
    }
    it->second.Set(DbPath(target.path.begin() + static_cast<std::ptrdiff_t>(it->first.size()), target.path.end()),
                   target.stored);
  }
  for (const auto& [record, after] : records) {
    const Json* result = after.Root().is_null() ? nullptr : &after.Root();
    if (!WriteAllowed(record, auth, tree_.Find(record), result)) return false;
  }
  return true;
}

void Database::ApplyWrite(const httplib::Request& req, const DbPath& node, std::vector<Target> targets,
                          const Identity::Auth& auth, bool open, const std::string& reply_body,
                          httplib::Response& res) {
  const bool conditional = req.has_header("If-Match");
  const bool wants_etag = conditional || req.get_header_value("X-Firebase-ETag") == "true";
  std::uint64_t version = 0;
  std::string etag;
  {
    std::unique_lock lock(tree_mutex_);
    // A stale tag is answered first, with the value now stored, to whoever may read it: the
    // view counter's loser must learn the new count, not be refused for writing the old one.
    if (conditional) {
      const std::string current = RenderText(tree_.Find(node));
      const std::string current_etag = EtagOf(current);
      if (req.get_header_value("If-Match") != current_etag) {
        if (!open && !ReadAllowed(node, auth)) return DbError(res, 401, "Permission denied");
        res.set_header("ETag", current_etag);
        return ReplyJsonText(res, 412, current);
      }
    }
    if (!open && !WritesAllowed(targets, auth)) return DbError(res, 401, "Permission denied");
    for (auto& target : targets) tree_.Set(target.path, std::move(target.stored));
    version = ++version_;
    if (wants_etag) etag = EtagOf(RenderText(tree_.Find(node)));
  }
  std::string error;
  if (!WaitDurable(version, &error)) {
    LogLine("database: " + error);
    return DbError(res, 500, "The write was applied but could not be stored");
  }
  if (wants_etag) res.set_header("ETag", etag);
  ReplyJsonText(res, 200, reply_body);
}

}  // namespace localbackend
