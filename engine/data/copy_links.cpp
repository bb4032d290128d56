/*
 * Redirects pointers and event listeners from a template to its copy, using a table sorted by
 * original address.
 */
#include "engine/data/copy_links.h"

#include <algorithm>
#include <functional>
#include <string>

namespace engine {

Object* MapThrough(const Remap& remap, Object* source) {
  if (source == nullptr) return nullptr;
  // Must use the same std::less order that sorted the table, or the search misses entries.
  auto it = std::lower_bound(remap.begin(), remap.end(), source,
                             [](const auto& entry, const Object* key) { return std::less<const Object*>{}(entry.first, key); });
  return it == remap.end() || it->first != source ? source : it->second;
}

void CopyPersistentCalls(const std::vector<PersistentCall>& calls, EventSlot& to, const Remap& remap) {
  for (const PersistentCall& original : calls) {
    Object* target = MapThrough(remap, original.target.Get());
    // Null here means the original listener has no target, so nothing can be bound.
    if (target == nullptr) continue;
    // Bound afresh below: the original's bound call is not copied.
    PersistentCall call{Ref<Object>(target), original.method, original.mode, original.argument, {}};
    std::string why;
    // Binding again makes the callable act on the copy's target.
    if (BindPersistentCall(call, to.ArgumentKind(), why)) to.AddPersistentCall(std::move(call));
  }
}

}  // namespace engine
