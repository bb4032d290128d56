#include "engine/data/fields_copy_direct.h"

#include <cstdint>
#include <type_traits>
#include <variant>

namespace engine {

namespace {

class Direct final : public FieldVisitor {
 public:
  Direct(const char* from, char* to, std::size_t size, const Remap& remap, Tape& tape)
      : shift_(reinterpret_cast<std::uintptr_t>(from) - reinterpret_cast<std::uintptr_t>(to)),
        to_(reinterpret_cast<std::uintptr_t>(to)), size_(size), remap_(remap), tape_(tape) {}

  bool missed = false;

  void OnValue(std::string_view, FieldValue value) override {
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
  void OnReference(std::string_view, ReferenceSlot& slot) override {
    const void* source = Source(slot.Address());
    if (source == nullptr) return;
    Object* target = slot.GetAt(source);
    Object* mapped = MapThrough(remap_, target);
    // Either way the type is known: the same target, or its copy, of the same class.
    if (mapped == target) slot.CopyFrom(source);
    else slot.SetLike(source, mapped);
  }
  void OnAsset(std::string_view, AssetSlot& slot) override {
    if (const void* source = Source(slot.Address())) slot.CopyFrom(source);
  }
  void OnStruct(std::string_view, StructSlot& slot) override { slot.Visit(*this); }
  void OnList(std::string_view, ListSlot& slot) override {
    if (const void* source = Source(slot.Address())) CopyListByTape(source, slot, remap_, tape_);
  }
  void OnEvent(std::string_view, EventSlot& slot) override {
    if (const void* source = Source(&slot)) {
      CopyPersistentCalls(static_cast<const EventSlot*>(source)->PersistentCalls(), slot, remap_);
    }
  }

 private:
  // The same place in the original, or null (and missed) for a field outside the copy.
  const void* Source(const void* field) {
    const auto at = reinterpret_cast<std::uintptr_t>(field);
    if (at - to_ >= size_) {
      missed = true;
      return nullptr;
    }
    return reinterpret_cast<const void*>(at + shift_);
  }

  std::uintptr_t shift_;  // from the copy to the original, modulo the address width
  std::uintptr_t to_;
  std::size_t size_;
  const Remap& remap_;
  Tape& tape_;
};

}  // namespace

bool CopyDirect(const Component& from, Component& to, std::size_t size, const Remap& remap, Tape& tape) {
  Direct direct(static_cast<const char*>(dynamic_cast<const void*>(&from)), static_cast<char*>(dynamic_cast<void*>(&to)),
                size, remap, tape);
  to.Fields(direct);
  return !direct.missed;
}

}  // namespace engine
