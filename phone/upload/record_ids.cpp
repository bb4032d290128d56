/*
 * Turns GUID text into numeric record ids and user text into storage object names, both by
 * filtering characters one at a time.
 */
#include "phone/upload/record_ids.h"

#include "engine/core/log.h"

namespace OrvoMobilePlayer::UI {

namespace {
constexpr std::size_t kIdDigits = 13;
constexpr std::size_t kNameLength = 40;
constexpr int kDraws = 16;
}  // namespace

std::string RecordId(const std::function<std::string()>& guid) {
  std::string id;
  for (int draw = 0; draw < kDraws && id.size() < kIdDigits; ++draw) {
    // Digits from a short draw are dropped, so an id never mixes two GUIDs.
    id.clear();
    for (char c : guid()) {
      if (c >= '0' && c <= '9') id.push_back(c);
      if (id.size() == kIdDigits) break;
    }
  }
  if (!id.empty() && id[0] == '0') {
    id[0] = '1';
    engine::Log::Info("converted");
  }
  return id;
}

std::string SafeObjectName(const std::string& text) {
  std::string safe;
  // Works on bytes, so a two-byte UTF-8 letter such as "é" becomes "__" and counts twice towards
  // the 40.
  for (unsigned char c : text) {
    if (safe.size() == kNameLength) break;
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    safe.push_back(plain ? static_cast<char>(c) : '_');
  }
  return safe.empty() ? "item" : safe;
}

}  // namespace OrvoMobilePlayer::UI
