// Copies of component fields by recording the original's values first: for lists, whose elements lie
// outside their objects, and for classes whose Fields hand over values kept elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/copy_links.h"
#include "engine/data/fields.h"

namespace engine {

using PlainCopy = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string, Color, Vector2, Vector3, Quaternion>;

// One declared field of a source. Records and lists are flat: their entries follow them, `span` long, so a
// copy is one tape reused for every component rather than a tree of them.
struct Captured {
  enum class Kind : std::uint8_t { Value, Reference, Asset, Struct, List, Element, Event } kind;
  std::uint32_t span = 0;   // entries inside a record, list or list element
  std::uint32_t count = 0;  // elements of a list
  PlainCopy value;
  Object* target = nullptr;
  std::shared_ptr<void> asset;
  std::vector<PersistentCall> calls;
};
using Tape = std::vector<Captured>;

// Every field of `from` into `to`, a component of the same class, with the listeners set in scene data
// except on events within the first `listenersDone` bytes of `to`'s object (copied already). The tape
// is working space, left empty.
void CopyByTape(Component& from, Component& to, const Remap& remap, Tape& tape, std::size_t listenersDone = 0);

// The list at `fromList` (the same list of another object of the class) into the list of `to`.
void CopyListByTape(const void* fromList, ListSlot& to, const Remap& remap, Tape& tape);

}  // namespace engine
