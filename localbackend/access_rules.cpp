#include "access_rules.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace localbackend {

namespace {

constexpr std::array<const char*, 4> kContentRoot = {"flamelink", "environments", "production", "content"};
constexpr std::size_t kC = kContentRoot.size();
constexpr std::size_t kCatalogueRecordDepth = kC + 3;  // content/<collection>/en-US/<id>
constexpr std::size_t kMediaRecordDepth = 4;            // flamelink/media/files/<id>

enum class Zone {
  UsersOrAbove,  // a node whose subtree holds every user record
  UserRecord,    // users/en-US/<uid> and below
  Public,        // catalogue, media index, single activity entries
  Other,
};

enum class Kind { None, UserRecord, Activity, Catalogue, MediaRecord };

bool UnderContent(const DbPath& path) {
  if (path.size() < kC) return false;
  for (std::size_t i = 0; i < kC; ++i) {
    if (path[i] != kContentRoot[i]) return false;
  }
  return true;
}

bool UnderMedia(const DbPath& path) { return path.size() >= 2 && path[0] == "flamelink" && path[1] == "media"; }

bool UnderMediaFiles(const DbPath& path) { return UnderMedia(path) && path.size() >= 3 && path[2] == "files"; }

// Is path a prefix of content/users/en-US (so that it holds every user record)?
bool AboveUsers(const DbPath& path) {
  static const DbPath users = {"flamelink", "environments", "production", "content", "users", "en-US"};
  if (path.size() > users.size()) return false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != users[i]) return false;
  }
  return true;
}

Zone ZoneOf(const DbPath& path, std::string& uid) {
  if (AboveUsers(path)) return Zone::UsersOrAbove;
  if (UnderMedia(path)) return Zone::Public;
  if (!UnderContent(path)) return Zone::Other;
  const std::string& collection = path[kC];
  if (collection == "users") {
    if (path.size() >= kC + 3 && path[kC + 1] == "en-US") {
      uid = path[kC + 2];
      return Zone::UserRecord;
    }
    return Zone::Other;  // users/<other locale>
  }
  if (collection == "activity") {
    return path.size() >= kC + 3 && path[kC + 1] == "en-US" ? Zone::Public : Zone::Other;
  }
  return Zone::Public;
}

// What kind of record the node at exactly path is.
Kind KindOf(const DbPath& path) {
  if (path.size() == kMediaRecordDepth && UnderMediaFiles(path)) return Kind::MediaRecord;
  if (path.size() != kCatalogueRecordDepth || !UnderContent(path) || path[kC + 1] != "en-US") return Kind::None;
  if (path[kC] == "users") return Kind::UserRecord;
  if (path[kC] == "activity") return Kind::Activity;
  return Kind::Catalogue;
}

bool WholeNumber(const Json& value, std::int64_t& out) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      return false;
    }
    out = value.get<std::int64_t>();
    return true;
  }
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
  }
  return false;
}

// A video record whose only change is "views" going from the stored whole number to one more, written
// as a number or as a text (the app keeps a text count a text; other clients write numbers).
bool ViewCounterStep(const DbPath& record, const Json* before, const Json* after) {
  if (KindOf(record) != Kind::Catalogue || record[kC] != "videos360") return false;
  if (!before || !after || !before->is_object() || !after->is_object()) return false;
  const auto stored_views = before->find("views");
  const auto new_views = after->find("views");
  if (stored_views == before->end() || new_views == after->end()) return false;
  std::int64_t stored = 0;
  std::int64_t next = 0;
  std::int64_t written = 0;
  if (!WholeNumber(*stored_views, stored) || !WholeNumber(*new_views, written) ||
      __builtin_add_overflow(stored, 1, &next) || written != next) {
    return false;
  }
  Json rest_before = *before;
  Json rest_after = *after;
  rest_before.erase("views");
  rest_after.erase("views");
  return rest_before == rest_after;
}

// A record that is absent, or whose field at (outer, inner) names uid.
bool OwnedBy(const Json* record, const std::string& uid, const char* outer, const char* inner) {
  if (!record) return true;
  if (!record->is_object()) return false;
  const Json* node = record;
  for (const char* key : {outer, inner}) {
    if (!key) break;
    const auto it = node->find(key);
    if (it == node->end()) return false;
    node = &*it;
  }
  return node->is_string() && node->get_ref<const std::string&>() == uid;
}

// The creator a catalogue or media record names: the app writes its meta block as "__meta__", other
// clients as "meta"; nothing when neither names one.
const Json* Creator(const Json* record) {
  if (!record || !record->is_object()) return nullptr;
  for (const char* block : {"__meta__", "meta"}) {
    const auto meta = record->find(block);
    if (meta == record->end() || !meta->is_object()) continue;
    const auto by = meta->find("CreatedBy");
    if (by != meta->end() && by->is_string() && !by->get_ref<const std::string&>().empty()) return &*by;
  }
  return nullptr;
}

// A record that is absent, or that names uid as its creator.
bool CreatedBy(const Json* record, const std::string& uid) {
  if (!record) return true;
  const Json* by = Creator(record);
  return by != nullptr && by->get_ref<const std::string&>() == uid;
}

bool Approved(const Json* record) {
  if (!record || !record->is_object()) return false;
  const auto it = record->find("approved");
  return it != record->end() && (*it == true || *it == "true");
}

}  // namespace

bool ReadAllowed(const DbPath& path, const Identity::Auth& auth) {
  const bool signed_in = auth.state == Identity::AuthState::Valid;
  if (signed_in && auth.admin) return true;
  std::string uid;
  switch (ZoneOf(path, uid)) {
    case Zone::Public: return true;
    case Zone::UserRecord: return signed_in && auth.uid == uid;
    case Zone::UsersOrAbove: return false;
    case Zone::Other: return signed_in;
  }
  return false;
}

bool MayWriteBelow(const DbPath& path, const Identity::Auth& auth) {
  const bool signed_in = auth.state == Identity::AuthState::Valid;
  if (signed_in && auth.admin) return true;
  if (!signed_in) {  // the view counter only: the video record or its "views"
    const bool record = path.size() == kCatalogueRecordDepth;
    const bool views = path.size() == kCatalogueRecordDepth + 1 && path.back() == "views";
    return (record || views) && UnderContent(path) && path[kC] == "videos360" && path[kC + 1] == "en-US";
  }
  if (UnderMediaFiles(path)) return true;
  if (!UnderContent(path) || path.size() < kC + 2 || path[kC + 1] != "en-US") return false;
  if (path[kC] == "users") return path.size() >= kC + 3 && path[kC + 2] == auth.uid;
  return true;
}

DbPath RecordOf(const DbPath& path) {
  const std::size_t depth = UnderMediaFiles(path) ? kMediaRecordDepth : kCatalogueRecordDepth;
  if (path.size() <= depth) return path;
  return DbPath(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(depth));
}

bool IsRecord(const DbPath& path) { return KindOf(path) != Kind::None; }

bool WriteAllowed(const DbPath& record, const Identity::Auth& auth, const Json* before, const Json* after) {
  const bool signed_in = auth.state == Identity::AuthState::Valid;
  if (signed_in && auth.admin) return true;
  switch (KindOf(record)) {
    case Kind::None: return false;
    case Kind::UserRecord: return signed_in && record[kC + 2] == auth.uid;
    case Kind::Activity:
      return signed_in && OwnedBy(before, auth.uid, "userId", nullptr) && OwnedBy(after, auth.uid, "userId", nullptr);
    case Kind::Catalogue:
    case Kind::MediaRecord:
      if (ViewCounterStep(record, before, after)) return true;
      // A new record names its writer as its creator; an existing one is changed or deleted only
      // by the creator it names, and keeps naming them.
      if (!signed_in || (Approved(after) && !Approved(before))) return false;
      return CreatedBy(before, auth.uid) && CreatedBy(after, auth.uid);
  }
  return false;
}

}  // namespace localbackend
