/*
 * Keeps the JSON tree in one SQLite table with a row per leaf, keyed by the leaf's full path; an
 * object exists only as the common start of its leaves' paths. Changes go through the single
 * connection writer_: Begin, then Set and the look-ups that see the open write, then Commit or
 * Rollback. Find instead borrows a connection from a pool and sees the last committed tree, even
 * while a write is open. Only the pool has a lock, so callers must keep writer_ to one thread at a
 * time.
 */
#include "node_store.h"

#include <cstdint>
#include <string_view>

namespace localbackend {

namespace {

// Leaf kinds as stored beside the value.
enum Kind : int { kText = 0, kInteger = 1, kReal = 3, kBoolean = 4 };

// "/a/b" for {"a","b"}, "" for the root. Keys hold no '/', so the rows under a key are exactly
// those from key + "/" up to (not including) key + "0", the character after '/'.
std::string KeyOf(const DbPath& path) {
  std::string key;
  for (const auto& segment : path) {
    key += '/';
    key += segment;
  }
  return key;
}

// Finalizes its statement at the end of the scope. Assemble relies on this: a SELECT left open
// would hold on to its snapshot past the COMMIT in Find.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so callers may pass temporaries such as key +
  // "/".
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The view points into SQLite's memory and holds only until the statement is stepped, reset or
// finalized. The text is fetched before its byte count, as fetching may convert the value and
// change the count.
std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return {text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// The kind decides, not the column's own type: a boolean is stored as 0 or 1 and would otherwise
// come back as a number.
Json LeafOf(sqlite3_stmt* statement, int kind_column, int value_column) {
  switch (sqlite3_column_int(statement, kind_column)) {
    case kInteger:
      return static_cast<std::int64_t>(sqlite3_column_int64(statement, value_column));
    case kReal:
      return sqlite3_column_double(statement, value_column);
    case kBoolean:
      return sqlite3_column_int(statement, value_column) != 0;
    default:
      return std::string(ColumnText(statement, value_column));
  }
}

// The subtree at key: the leaf stored at key itself, or the rows below it put together.
Json Assemble(sqlite3* db, const std::string& key) {
  {
    Statement exact(db, "SELECT kind, value FROM node WHERE path = ?1");
    BindText(exact.get(), 1, key);
    if (sqlite3_step(exact.get()) == SQLITE_ROW) return LeafOf(exact.get(), 0, 1);
  }
  Statement below(db, "SELECT path, kind, value FROM node WHERE path >= ?1 AND path < ?2");
  // For key "/a" the range runs from "/a/" to "/a0": it takes in "/a/b" but neither "/ab" nor
  // "/a-b". For the root it runs from "/" to "0", which covers every path but the root's own.
  BindText(below.get(), 1, key + "/");
  BindText(below.get(), 2, key + "0");
  // Stays null when no row is found, which is how a missing node is reported.
  Json root;
  while (sqlite3_step(below.get()) == SQLITE_ROW) {
    // What is left is relative to key: for key "/a" the row "/a/b/c" gives "b/c", walked as b,
    // then c.
    const std::string_view path = ColumnText(below.get(), 0).substr(key.size() + 1);
    Json* node = &root;
    std::size_t start = 0;
    while (true) {
      const std::size_t slash = path.find('/', start);
      const std::string segment(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
      // Indexing turns a null into an object and adds the missing child. It would throw on a leaf,
      // but Set never leaves a leaf above another row.
      node = &(*node)[segment];
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
    *node = LeafOf(below.get(), 1, 2);
  }
  return root;
}

}  // namespace

NodeStore::NodeStore(std::filesystem::path file) : file_(std::move(file)) {}

NodeStore::~NodeStore() {
  // Statements go before their connection, since sqlite3_close refuses to close one that still has
  // any. Only readers given back are in the pool, so no Find may be running here.
  sqlite3_finalize(insert_);
  sqlite3_finalize(remove_);
  sqlite3_finalize(remove_under_);
  sqlite3_close(writer_);
  for (sqlite3* reader : readers_) sqlite3_close(reader);
}

sqlite3* NodeStore::Connect(std::string* error) const {
  sqlite3* db = nullptr;
  // NOMUTEX drops SQLite's own locking per connection, so a connection must never be used by two
  // threads at once.
  if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    if (error) *error = "cannot open the database file " + file_.filename().string();
    // A failed open usually still yields a handle, which has to be closed as well.
    sqlite3_close(db);
    return nullptr;
  }
  // Waits up to 10 seconds for another connection's lock before a call fails as busy.
  sqlite3_busy_timeout(db, 10000);
  // The file's pages stay in the system's cache anyway; a small cache per connection keeps many
  // readers from holding the tree many times over.
  sqlite3_exec(db, "PRAGMA cache_size=-256", nullptr, nullptr, nullptr);
  return db;
}

// Returns false in every case, so callers can return it directly. It reads the last error of
// writer_, so it must run before another call there replaces the message.
bool NodeStore::Fail(const char* what, std::string* error) const {
  if (error) *error = std::string(what) + ": " + sqlite3_errmsg(writer_);
  return false;
}

bool NodeStore::Open(std::string* error) {
  writer_ = Connect(error);
  if (!writer_) return false;
  // With FULL the log is synced at each commit, so a finished Commit outlasts a power cut. WITHOUT
  // ROWID stores rows in path order, which keeps a subtree together, and the untyped value column
  // keeps numbers and text as they were bound.
  const char* setup =
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
      "CREATE TABLE IF NOT EXISTS node(path TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
  // Opening a file does not check its content; a file that is no database is reported here, by the
  // first statements that have to read it.
  if (sqlite3_exec(writer_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
    if (error) *error = "database file " + file_.filename().string() + " is damaged: " + sqlite3_errmsg(writer_);
    return false;
  }
  // Prepared once and reused for each write; the table must exist by now, or preparing fails.
  if (sqlite3_prepare_v2(writer_, "INSERT OR REPLACE INTO node(path, kind, value) VALUES(?1, ?2, ?3)", -1, &insert_,
                         nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(writer_, "DELETE FROM node WHERE path = ?1", -1, &remove_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(writer_, "DELETE FROM node WHERE path >= ?1 AND path < ?2", -1, &remove_under_, nullptr) !=
          SQLITE_OK) {
    return Fail("cannot prepare the database", error);
  }
  return true;
}

bool NodeStore::Empty() {
  Statement any(writer_, "SELECT 1 FROM node LIMIT 1");
  return sqlite3_step(any.get()) != SQLITE_ROW;
}

// Connects only when no idle reader is left, so the pool grows no larger than the highest number
// of reads at one time. The lock is released before connecting, so other readers need not wait for
// the file.
sqlite3* NodeStore::TakeReader() const {
  {
    std::lock_guard lock(readers_mutex_);
    if (!readers_.empty()) {
      sqlite3* reader = readers_.back();
      readers_.pop_back();
      return reader;
    }
  }
  return Connect(nullptr);
}

void NodeStore::GiveBack(sqlite3* reader) const {
  std::lock_guard lock(readers_mutex_);
  readers_.push_back(reader);
}

Json NodeStore::Find(const DbPath& path) const {
  sqlite3* reader = TakeReader();
  if (!reader) return Json();
  // One read transaction, so the two look-ups see the same committed tree.
  sqlite3_exec(reader, "BEGIN", nullptr, nullptr, nullptr);
  Json found = Assemble(reader, KeyOf(path));
  // Ends the snapshot before the connection goes back; the next borrower would otherwise read this
  // old tree.
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  GiveBack(reader);
  return found;
}

bool NodeStore::Begin(std::string* error) {
  // IMMEDIATE takes the write lock now, so any wait for another writer happens here and not
  // halfway through the changes.
  if (sqlite3_exec(writer_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Fail("cannot start a write", error);
  }
  return true;
}

bool NodeStore::Commit(std::string* error) {
  if (sqlite3_exec(writer_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // The message is fetched before Rollback, whose own statement would replace it. Despite its
    // name, failed holds false, the value to return.
    const bool failed = Fail("cannot store the write", error);
    Rollback();
    return failed;
  }
  return true;
}

void NodeStore::Rollback() {
  // Autocommit is on when no transaction is open, as after an error that made SQLite roll back by
  // itself; a ROLLBACK would then fail.
  if (!sqlite3_get_autocommit(writer_)) sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
}

Json NodeStore::FindInWrite(const DbPath& path) const { return Assemble(writer_, KeyOf(path)); }

// Looks for a single row below path; a leaf stored at path itself does not count.
bool NodeStore::HasChildren(const DbPath& path) const {
  const std::string key = KeyOf(path);
  Statement any(writer_, "SELECT 1 FROM node WHERE path >= ?1 AND path < ?2 LIMIT 1");
  BindText(any.get(), 1, key + "/");
  BindText(any.get(), 2, key + "0");
  return sqlite3_step(any.get()) == SQLITE_ROW;
}

// Clears the way first, then writes the new leaves. This takes several statements, so it belongs
// between Begin and Commit, and after false the caller has to roll back to undo the part already
// done.
bool NodeStore::Set(const DbPath& path, const Json& stored, std::string* error) {
  const std::string key = KeyOf(path);
  // A statement must be reset before it can be bound again, also after a failure.
  const auto run = [&](sqlite3_stmt* statement) {
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
  };
  // A leaf on the way down becomes an object: it goes, as does whatever was stored at and under path.
  for (std::string above; ; ) {
    // For key "/a/b" this deletes the rows "", "/a" and "/a/b" in turn. The search for the next
    // slash starts past the leading one, and finding none takes the whole key. For the root it
    // ends after one round.
    BindText(remove_, 1, above);
    if (!run(remove_)) return Fail("cannot write", error);
    if (above.size() >= key.size()) break;
    const std::size_t next = key.find('/', above.size() + 1);
    above = key.substr(0, next);
  }
  BindText(remove_under_, 1, key + "/");
  BindText(remove_under_, 2, key + "0");
  if (!run(remove_under_)) return Fail("cannot write", error);
  // For null the deletions were all there is to do. Parents left empty vanish on their own, as
  // objects have no rows.
  return stored.is_null() || Insert(key, stored, error);
}

// Goes down to the leaves and writes a row for each: {"b":1,"c":{"d":2}} at "/a" becomes "/a/b"
// and "/a/c/d". An empty object writes nothing.
bool NodeStore::Insert(const std::string& key, const Json& stored, std::string* error) {
  if (stored.is_object()) {
    for (const auto& [child, value] : stored.items()) {
      if (!Insert(key + "/" + child, value, error)) return false;
    }
    return true;
  }
  BindText(insert_, 1, key);
  switch (stored.type()) {
    case Json::value_t::number_integer:
      sqlite3_bind_int(insert_, 2, kInteger);
      sqlite3_bind_int64(insert_, 3, stored.get<std::int64_t>());
      break;
    case Json::value_t::number_unsigned:
      // The reader makes every number without a sign unsigned; stored values never pass int64.
      sqlite3_bind_int(insert_, 2, kInteger);
      sqlite3_bind_int64(insert_, 3, static_cast<std::int64_t>(stored.get<std::uint64_t>()));
      break;
    case Json::value_t::number_float:
      sqlite3_bind_int(insert_, 2, kReal);
      sqlite3_bind_double(insert_, 3, stored.get<double>());
      break;
    case Json::value_t::boolean:
      sqlite3_bind_int(insert_, 2, kBoolean);
      sqlite3_bind_int(insert_, 3, stored.get<bool>() ? 1 : 0);
      break;
    default:
      sqlite3_bind_int(insert_, 2, kText);
      BindText(insert_, 3, stored.is_string() ? stored.get_ref<const std::string&>() : stored.dump());
      break;
  }
  const bool done = sqlite3_step(insert_) == SQLITE_DONE;
  // Bindings need no clearing, as each leaf sets all three again. After a failed step the reset
  // reports the same error, so Fail still finds its message.
  sqlite3_reset(insert_);
  return done || Fail("cannot write", error);
}

}  // namespace localbackend
