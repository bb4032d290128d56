#include "access_rules.h"

#include <array>
#include <charconv>

namespace localbackend {

namespace {

constexpr std::array<const char*, 4> kContentRoot = {"flamelink", "environments", "production", "content"};

enum class Zone {
  UsersOrAbove,  // a node whose subtree holds every user record
  UserRecord,    // users/en-US/<uid> and below
  Public,        // catalogue, media index, single activity entries
  Other,
};

bool Below(const DbPath& path, std::initializer_list<const char*> prefix, std::size_t offset = 0) {
  if (path.size() < offset + prefix.size()) return false;
  std::size_t i = offset;
  for (const char* key : prefix) {
    if (path[i++] != key) return false;
  }
  return true;
}

bool UnderContent(const DbPath& path) {
  if (path.size() < kContentRoot.size()) return false;
  for (std::size_t i = 0; i < kContentRoot.size(); ++i) {
    if (path[i] != kContentRoot[i]) return false;
  }
  return true;
}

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
  if (Below(path, {"flamelink", "media"})) return Zone::Public;
  if (!UnderContent(path)) return Zone::Other;
  const std::size_t c = kContentRoot.size();
  const std::string& collection = path[c];
  if (collection == "users") {
    if (path.size() >= c + 3 && path[c + 1] == "en-US") {
      uid = path[c + 2];
      return Zone::UserRecord;
    }
    return Zone::Other;  // users/<other locale>
  }
  if (collection == "activity") {
    return path.size() >= c + 3 && path[c + 1] == "en-US" ? Zone::Public : Zone::Other;
  }
  return Zone::Public;
}

bool WholeNumber(const Json& value, long long& out) {
  if (value.is_number_integer()) {
    out = value.get<long long>();
    return true;
  }
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
  }
  return false;
}

// content/videos360/en-US/<id>/views written as the stored whole number plus one, as a number or
// as a text (the app keeps a text count a text; other clients write numbers).
bool ViewCounterStep(const DbPath& path, const Json* current, const Json* incoming) {
  const std::size_t c = kContentRoot.size();
  if (path.size() != c + 4 || !UnderContent(path) || path[c] != "videos360" || path[c + 1] != "en-US" ||
      path[c + 3] != "views") {
    return false;
  }
  long long stored = 0;
  long long raised = 0;
  if (!current || !incoming || !WholeNumber(*current, stored) || !WholeNumber(*incoming, raised)) return false;
  return raised == stored + 1;
}

}  // namespace

bool AccessAllowed(Access access, const DbPath& path, const Identity::Auth& auth, const Json* current,
                   const Json* incoming) {
  const bool signed_in = auth.state == Identity::AuthState::Valid;
  std::string uid;
  const Zone zone = ZoneOf(path, uid);
  if (access == Access::Read) {
    switch (zone) {
      case Zone::Public: return true;
      case Zone::UserRecord: return signed_in && auth.uid == uid;
      case Zone::UsersOrAbove: return false;
      case Zone::Other: return signed_in;
    }
    return false;
  }
  if (!signed_in) return ViewCounterStep(path, current, incoming);
  switch (zone) {
    case Zone::UserRecord: return auth.uid == uid;
    case Zone::UsersOrAbove: return false;
    case Zone::Public:
    case Zone::Other: return true;
  }
  return false;
}

}  // namespace localbackend
