/*
 * Fills a copy from its original in one visit of the copy's own Fields. Each handler gets a
 * field's address in the copy, has Source turn it into the matching address in the original, and
 * copies from there. References and listeners pass through the remap on the way, and lists are
 * handed on to the tape.
 */
#include "engine/data/fields_copy_direct.h"

#include <type_traits>
#include <variant>

namespace engine {

// The subtraction may wrap, and adding it back wraps the same way: with the original at 0x1000 and
// the copy at 0x5000, a field at 0x5010 is read from 0x1010.
DirectCopy::DirectCopy(const void* from, void* to, std::size_t size, const Remap& remap, Tape& tape)
    : shift_(reinterpret_cast<std::uintptr_t>(from) - reinterpret_cast<std::uintptr_t>(to)),
      to_(reinterpret_cast<std::uintptr_t>(to)), size_(size), remap_(remap), tape_(tape) {}

void DirectCopy::OnValue(std::string_view, FieldValue value) {
  std::visit(
      [&](auto target) {
        if constexpr (std::is_same_v<decltype(target), EnumRef>) {
          if (const void* source = Source(target.target)) target.set(target.target, target.get(source));
        } else if (const void* source = Source(target)) {
          *target = *static_cast<const std::remove_pointer_t<decltype(target)>*>(source);
        }
      },
      value);
}

void DirectCopy::OnReference(std::string_view, ReferenceSlot& slot) {
  const void* source = Source(slot.Address());
  if (source == nullptr) return;
  Object* target = slot.GetAt(source);
  Object* mapped = MapThrough(remap_, target);
  // Either way the type is known: the same target, or its copy, of the same class.
  if (mapped == target) slot.CopyFrom(source);
  else slot.SetLike(source, mapped);
}

void DirectCopy::OnAsset(std::string_view, AssetSlot& slot) {
  if (const void* source = Source(slot.Address())) slot.CopyFrom(source);
}

void DirectCopy::OnList(std::string_view, ListSlot& slot) {
  if (const void* source = Source(slot.Address())) CopyListByTape(source, slot, remap_, tape_);
}

void DirectCopy::OnEvent(std::string_view, EventSlot& slot) {
  if (const void* source = Source(&slot)) {
    CopyPersistentCalls(static_cast<const EventSlot*>(source)->PersistentCalls(), slot, remap_);
  }
}

// The same place in the original, or null (and missed) for a field outside the copy.
const void* DirectCopy::Source(const void* field) {
  const auto at = reinterpret_cast<std::uintptr_t>(field);
  // One unsigned comparison covers both ends, since an address below the copy wraps to a huge
  // offset. With a size of 64, offset 63 passes and 64 is missed.
  if (at - to_ >= size_) {
    missed = true;
    return nullptr;
  }
  return reinterpret_cast<const void*>(at + shift_);
}

bool CopyDirect(const Component& from, Component& to, std::size_t size, const Remap& remap, Tape& tape) {
  // The casts to void give the start of the whole object, which is what `size` is measured from,
  // even where Component is not its first base.
  DirectCopy direct(dynamic_cast<const void*>(&from), dynamic_cast<void*>(&to), size, remap, tape);
  to.Fields(direct);
  return !direct.missed;
}

}  // namespace engine
