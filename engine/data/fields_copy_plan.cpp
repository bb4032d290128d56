/*
 * Turns one visit of a component's Fields into a list of steps and later carries them out on two
 * objects of that class. Record lets Recorder fill the list and gives it up if a field fell
 * outside; Replay then copies plain values, texts and enumerations itself and hands the rest to a
 * DirectCopy. Steps hold offsets and functions but no values, so a plan fits other objects only as
 * long as their visits declare the same fields.
 */
#include "engine/data/fields_copy_plan.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/data/fields_copy_direct.h"

namespace engine {

// Writes straight into the plan's steps while Fields runs; it reads addresses and keeps none of
// the values it is shown.
class CopyPlan::Recorder final : public FieldVisitor {
 public:
  Recorder(const void* object, std::size_t size, std::vector<Step>& steps)
      : base_(reinterpret_cast<std::uintptr_t>(object)), size_(size), steps_(steps) {}

  bool missed = false;

  void OnValue(std::string_view, FieldValue value) override {
    std::visit(
        [&](auto field) {
          using T = decltype(field);
          if constexpr (std::is_same_v<T, EnumRef>) {
            // Checked with a size of 1, so just the start of the enumeration has to lie inside the
            // object.
            Add({Step::Kind::Enum, 0, 0, field.get, field.set}, field.target, 1);
          } else if constexpr (std::is_same_v<T, std::string*>) {
            Add({Step::Kind::Text, 0}, field, sizeof(std::string));
          } else {
            // These fields are replayed with memcpy, so a value type that owns memory must get a
            // step kind of its own, as std::string has.
            static_assert(std::is_trivially_copyable_v<std::remove_pointer_t<T>>);
            AddBytes(field, sizeof(*field));
          }
        },
        value);
  }
  void OnReference(std::string_view, ReferenceSlot& slot) override { AddField(slot.Address(), slot.At()); }
  void OnAsset(std::string_view, AssetSlot& slot) override { AddField(slot.Address(), slot.At()); }
  void OnStruct(std::string_view, StructSlot& slot) override { slot.Visit(*this); }
  void OnList(std::string_view, ListSlot& slot) override { AddField(slot.Address(), slot.At()); }
  void OnEvent(std::string_view, EventSlot& slot) override { Add({Step::Kind::Event, 0}, &slot, sizeof(EventSlot)); }

 private:
  // Where the field starts in the object, when all of it lies inside.
  std::optional<std::uint32_t> Place(const void* field, std::size_t bytes) {
    const auto at = reinterpret_cast<std::uintptr_t>(field) - base_;
    // The first test also catches addresses below the object, which wrap, and keeps the
    // subtraction in the second from wrapping. In an object of 40 bytes, 8 bytes at 36 are refused
    // because 4 are left.
    if (at >= size_ || bytes > size_ - at) {
      missed = true;
      return std::nullopt;
    }
    return static_cast<std::uint32_t>(at);
  }
  void Add(Step step, const void* field, std::size_t bytes) {
    if (auto at = Place(field, bytes)) {
      step.at = *at;
      steps_.push_back(step);
    }
  }
  // The slot's visit function is kept, so that Replay can show the same kind of field at another
  // object's address.
  void AddField(const void* field, FieldAt visit) { Add({Step::Kind::Field, 0, 0, nullptr, nullptr, visit}, field, 1); }
  // A value right after the previous run of bytes lengthens it.
  void AddBytes(const void* field, std::size_t bytes) {
    const auto at = Place(field, bytes);
    if (!at) return;
    // Four bytes at 16 followed by four at 20 become one run of eight at 16. Padding, an
    // undeclared member or a field visited out of order starts a new run, so bytes no field
    // declared are not overwritten.
    if (!steps_.empty() && steps_.back().kind == Step::Kind::Bytes && steps_.back().at + steps_.back().size == *at) {
      steps_.back().size += static_cast<std::uint32_t>(bytes);
    } else {
      steps_.push_back({Step::Kind::Bytes, *at, static_cast<std::uint32_t>(bytes)});
    }
  }

  std::uintptr_t base_;
  std::size_t size_;
  std::vector<Step>& steps_;
};

std::optional<CopyPlan> CopyPlan::Record(Component& object, std::size_t size) {
  CopyPlan plan;
  plan.size_ = size;
  Recorder recorder(dynamic_cast<const void*>(&object), size, plan.steps_);
  object.Fields(recorder);
  if (recorder.missed) return std::nullopt;
  return plan;
}

void CopyPlan::Replay(const Component& from, Component& to, const Remap& remap, Tape& tape) const {
  const char* source = static_cast<const char*>(dynamic_cast<const void*>(&from));
  char* target = static_cast<char*>(dynamic_cast<void*>(&to));
  // References, assets, lists and listeners are copied as a copy's own visit would copy them.
  DirectCopy direct(source, target, size_, remap, tape);
  for (const Step& step : steps_) {
    char* field = target + step.at;
    const char* original = source + step.at;
    switch (step.kind) {
      case Step::Kind::Bytes: std::memcpy(field, original, step.size); break;
      case Step::Kind::Text: *reinterpret_cast<std::string*>(field) = *reinterpret_cast<const std::string*>(original); break;
      // The value passes through an int32, whatever the width of the enumeration itself.
      case Step::Kind::Enum: step.set(field, step.get(original)); break;
      case Step::Kind::Event: direct.OnEvent("", *static_cast<EventSlot*>(static_cast<void*>(field))); break;
      case Step::Kind::Field: step.field(field, direct); break;
    }
  }
}

}  // namespace engine
