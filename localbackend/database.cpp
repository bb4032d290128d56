/*
 * Serves a JSON tree over HTTP, keeping it in a transactional store and its rendered texts in a
 * cache. A request has its path, query and token checked first. A read is then answered from the
 * cache, while a write becomes a list of targets, each a path with the value to store there,
 * applied in one transaction. Writers take turns on write_mutex_, which reads here do not take.
 * Load opens the store, so it has to succeed before the other methods are used.
 */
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

// Rendered texts kept for reads: nodes up to 16 MB, 64 MB in all (their trees take a few times more).
constexpr std::size_t kKeptNodeBytes = std::size_t{16} << 20;
constexpr std::size_t kKeptBytes = std::size_t{64} << 20;

constexpr const char* kUnparsable = "Invalid data; couldn't parse JSON object, array, or value.";

}  // namespace

// store_ takes its path from legacy_file_ because file has been moved from by then, so
// legacy_file_ must be declared before store_ in the class. The extension is replaced on a copy:
// tree.json gives tree.sqlite, and legacy_file_ keeps its name.
Database::Database(std::filesystem::path file, std::function<std::int64_t()> now_ms, PushIdGenerator::Random random)
    : legacy_file_(std::move(file)),
      now_ms_(std::move(now_ms)),
      push_ids_(std::move(random)),
      store_(std::filesystem::path(legacy_file_).replace_extension(".sqlite")),
      rendered_(kKeptNodeBytes, kKeptBytes) {}

bool Database::Load(std::string* error) {
  std::lock_guard lock(write_mutex_);
  if (!store_.Open(error)) return false;
  // A folder from before the tree moved into SQLite: its tree file is taken over once.
  const auto text = ReadWholeFile(legacy_file_);
  // Once the store holds anything, the old file is ignored and cannot overwrite newer data. That
  // also covers a stop between the commit and the removal below.
  if (!text || !store_.Empty()) return true;
  Json stored = Json::parse(*text, nullptr, false);
  if (stored.is_discarded()) {
    if (error) *error = "database file " + legacy_file_.filename().string() + " is damaged";
    return false;
  }
  if (!store_.Begin(error)) return false;
  if (!store_.Set({}, stored, error)) {
    store_.Rollback();
    return false;
  }
  if (!store_.Commit(error)) return false;
  std::error_code ignored;
  std::filesystem::remove(legacy_file_, ignored);
  return true;
}

// Goes down while the value is an object and the node has children, and replaces the node
// otherwise. Merging {"a":{"c":2}} into {"a":{"b":1}} leaves a with both b and c; merging {"a":5}
// replaces all of a. The caller holds the lock and an open transaction, and rolls back on false.
// Each path that is set also goes into written, for the cache.
bool Database::MergeAt(const DbPath& path, const Json& stored, std::vector<RenderCache::Write>& written,
                       std::string* error) {
  if (!stored.is_object() || !store_.HasChildren(path)) {
    written.emplace_back(path, stored);
    return store_.Set(path, stored, error);
  }
  for (const auto& [key, child] : stored.items()) {
    DbPath below = path;
    below.push_back(key);
    if (!MergeAt(below, child, written, error)) return false;
  }
  return true;
}

bool Database::Merge(const Json& value, std::string* error) {
  Json stored;
  if (!ToStored(value, stored, error)) return false;
  std::lock_guard lock(write_mutex_);
  if (!store_.Begin(error)) return false;
  std::vector<RenderCache::Write> written;
  if (!MergeAt({}, stored, written, error)) {
    store_.Rollback();
    return false;
  }
  return CommitRendered(std::move(written), error);
}

// Expects write_mutex_ to be held and a transaction open with all of written already set, because
// the new state is read back through FindInWrite. Finish is called whether or not the commit
// succeeded, and is told which.
bool Database::CommitRendered(std::vector<RenderCache::Write> written, std::string* error) {
  // Rendered inside the transaction, so the kept texts change the moment the write is stored.
  auto staged = rendered_.Stage(std::move(written), [this](const DbPath& at) { return store_.FindInWrite(at); });
  const bool committed = store_.Commit(error);
  rendered_.Finish(std::move(staged), committed);
  return committed;
}

Json Database::Read(const DbPath& path) const { return Render(store_.Find(path)); }

RenderCache::Text Database::ReadText(const DbPath& path) const {
  return rendered_.Read(path, [&] { return store_.Find(path); });
}

// Replaces what stands at path without asking the access rules, which are applied to requests in
// Handle. The value is converted before the lock is taken, so one that cannot be stored never
// opens a transaction.
bool Database::Write(const DbPath& path, const Json& value, std::string* error) {
  Json stored;
  if (!ToStored(value, stored, error)) return false;
  std::lock_guard lock(write_mutex_);
  if (!store_.Begin(error)) return false;
  if (!store_.Set(path, stored, error)) {
    store_.Rollback();
    return false;
  }
  return CommitRendered({{path, std::move(stored)}}, error);
}

// The order of the checks decides which error a client sees: path, query, token, permission, then
// body. The decision on the record itself waits for ApplyWrite, inside the transaction. With open
// set the rules are skipped, but a bad or expired token is still refused.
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
    // An unknown parameter is refused and not ignored, so a client that asks for a filter does not
    // take the full value for a filtered one.
    return DbError(res, 400, "Query parameter " + key + " is not supported here");
  }

  const Identity::Auth auth = identity.Authenticate(req.get_param_value("auth"));
  if (auth.state == Identity::AuthState::Invalid) return DbError(res, 401, "Could not parse auth token.");
  if (auth.state == Identity::AuthState::Expired) return DbError(res, 401, "Auth token is expired");

  if (req.method == "GET") {
    if (!open && !ReadAllowed(path, auth)) return DbError(res, 401, "Permission denied");
    const RenderCache::Text text = ReadText(path);
    if (req.get_header_value("X-Firebase-ETag") == "true") res.set_header("ETag", text->Etag());
    if (pretty) return ReplyJsonText(res, 200, Dump(Read(path), true));
    // Sent from the kept text itself: a collection's reply is not copied for each read.
    res.status = 200;
    // The provider runs after this method has returned, so it holds its own copy of text; a
    // reference to the local variable would dangle.
    res.set_content_provider(text->Text().size(), "application/json; charset=utf-8",
                             [text](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               return sink.write(text->Text().data() + offset, length);
                             });
    return;
  }

  // Whoever may not write here at all is refused before their body is looked at.
  if (!open && !MayWriteBelow(path, auth)) return DbError(res, 401, "Permission denied");
  std::vector<Target> targets;
  Json sent;
  if (req.method == "PUT" || req.method == "PATCH" || req.method == "POST") {
    // PATCH keys and POST names add a level below the path.
    const std::size_t below = path.size() + (req.method == "PUT" ? 0 : 1);
    // The first test has to come before the subtraction, which would wrap around in an unsigned
    // type. With a path of 3 levels, a PUT may carry a value kMaxDepth - 3 levels deep and a POST
    // one of kMaxDepth - 4.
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
    // A key may itself be a path: meta/title sent to t1 sets t1/meta/title and leaves the rest of
    // the record alone. A key that parses to no names would mean the node itself and is refused.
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
    // Writing both a and a/b would give a result that depends on their order, so such an update is
    // refused before anything is stored. IsPrefix looks one way only, hence each pair is tested in
    // both directions.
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
  // A success loses its body; an error keeps its status and message even with print=silent.
  if (silent && res.status == 200) {
    res.status = 204;
    res.body.clear();
  }
}

// Has to run inside the open transaction, since it reads through FindInWrite. Targets in the same
// record are put into one copy before it is judged, so an update of title and approved is seen as
// a single change. One refused record refuses the whole write.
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
      after.Reset(store_.FindInWrite(record));
      records.emplace_back(std::move(record), std::move(after));
      it = std::prev(records.end());
    }
    // The tree is rooted at the record, so the record's part of the path is dropped: with the
    // record tags/en-US/t1, the target tags/en-US/t1/title sets title.
    it->second.Set(DbPath(target.path.begin() + static_cast<std::ptrdiff_t>(it->first.size()), target.path.end()),
                   target.stored);
  }
  for (const auto& [record, after] : records) {
    // A null root means that the write leaves nothing, so a delete reaches the rules with after as
    // nullptr, and a creation with before as nullptr.
    const Json* result = after.Root().is_null() ? nullptr : &after.Root();
    const Json before = store_.FindInWrite(record);
    if (!WriteAllowed(record, auth, before.is_null() ? nullptr : &before, result)) return false;
  }
  return true;
}

// Stores the targets together or not at all. node is the path the client addressed, and the tags
// compared and returned are those of that node, even though a PATCH or POST writes below it.
void Database::ApplyWrite(const httplib::Request& req, const DbPath& node, std::vector<Target> targets,
                          const Identity::Auth& auth, bool open, const std::string& reply_body,
                          httplib::Response& res) {
  const bool conditional = req.has_header("If-Match");
  const bool wants_etag = conditional || req.get_header_value("X-Firebase-ETag") == "true";
  std::string etag;
  std::string error;
  std::vector<RenderCache::Write> written;
  {
    // The tag check, the rules and the write are one transaction; readers keep the last commit meanwhile.
    std::lock_guard lock(write_mutex_);
    if (!store_.Begin(&error)) {
      LogLine("database: " + error);
      return DbError(res, 500, "The write could not be stored");
    }
    // A stale tag is answered first, with the value now stored, to whoever may read it: the
    // view counter's loser must learn the new count, not be refused for writing the old one.
    if (conditional) {
      const Json stored = store_.FindInWrite(node);
      const std::string current = RenderText(stored.is_null() ? nullptr : &stored);
      const std::string current_etag = EtagOf(current);
      // Two clients that both read a count of 41 hold the same tag. The first stores 42; the
      // second then fails here, gets 412 with 42 and its new tag, and can go on to 43.
      if (req.get_header_value("If-Match") != current_etag) {
        store_.Rollback();
        if (!open && !ReadAllowed(node, auth)) return DbError(res, 401, "Permission denied");
        res.set_header("ETag", current_etag);
        return ReplyJsonText(res, 412, current);
      }
    }
    if (!open && !WritesAllowed(targets, auth)) {
      store_.Rollback();
      return DbError(res, 401, "Permission denied");
    }
    bool stored_all = true;
    for (auto& target : targets) {
      stored_all = stored_all && store_.Set(target.path, target.stored, &error);
      written.emplace_back(std::move(target.path), std::move(target.stored));
    }
    // Read before the commit and under the lock, so the tag describes the state this write left
    // and not that of a later one.
    if (stored_all && wants_etag) {
      const Json after = store_.FindInWrite(node);
      etag = EtagOf(RenderText(after.is_null() ? nullptr : &after));
    }
    if (!stored_all) store_.Rollback();
    if (!stored_all || !CommitRendered(std::move(written), &error)) {
      LogLine("database: " + error);
      return DbError(res, 500, "The write could not be stored");
    }
  }
  if (wants_etag) res.set_header("ETag", etag);
  ReplyJsonText(res, 200, reply_body);
}

}  // namespace localbackend
