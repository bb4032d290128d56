// Copies of component fields straight from another object of the same class, field by field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/data/copy_links.h"
#include "engine/data/fields_copy_tape.h"

namespace engine {

// Copies each field it is shown in `to` from the same place in `from`, an object of the same class whose
// whole objects are `size` bytes: two objects of one class keep each field at the same place, so nothing
// is recorded in between. A field outside `to` is left as it is and marks the copy missed.
class DirectCopy final : public FieldVisitor {
 public:
  DirectCopy(const void* from, void* to, std::size_t size, const Remap& remap, Tape& tape);

  bool missed = false;

  void OnValue(std::string_view, FieldValue value) override;
  void OnReference(std::string_view, ReferenceSlot& slot) override;
  void OnAsset(std::string_view, AssetSlot& slot) override;
  void OnStruct(std::string_view, StructSlot& slot) override { slot.Visit(*this); }
  void OnList(std::string_view, ListSlot& slot) override;
  void OnEvent(std::string_view, EventSlot& slot) override;

 private:
  const void* Source(const void* field);

  std::uintptr_t shift_;  // from the copy to the original, modulo the address width
  std::uintptr_t to_;
  std::size_t size_;
  const Remap& remap_;
  Tape& tape_;
};

// Every field of `from` into `to` through the copy's own Fields: records and lists that visit
// differently from one object to the next follow the values as they come in. Lists go through the tape.
// False when a field lay outside the object (a Fields function handing over a value kept elsewhere):
// the others are copied, that one is not, and the class needs the tape.
bool CopyDirect(const Component& from, Component& to, std::size_t size, const Remap& remap, Tape& tape);

}  // namespace engine
