/*
 * Copies fields in two passes over a flat list of entries: Capture visits the source and appends
 * what it finds, then Apply visits the target and takes the entries back in the same order.
 * CopyByTape does this for a whole component and CopyListByTape for a single list. The two visits
 * must declare the same kinds of field in the same order; the kind and span of each entry limit
 * the damage where they do not.
 */
#include "engine/data/fields_copy_tape.h"

#include <type_traits>
#include <utility>

namespace engine {

namespace {

// Records the declared fields of a source, in order. Values are copied, not pointed at: a Fields function
// may hand over a temporary (a list of bools does).
class Capture final : public FieldVisitor {
 public:
  explicit Capture(Tape& tape) : tape_(tape) {}

  void OnValue(std::string_view, FieldValue value) override {
    Captured& c = tape_[Add(Captured::Kind::Value)];
    std::visit(
        [&](auto source) {
          if constexpr (std::is_same_v<decltype(source), EnumRef>) c.value = source.get(source.target);
          else c.value = *source;
        },
        value);
  }
  void OnReference(std::string_view, ReferenceSlot& slot) override { tape_[Add(Captured::Kind::Reference)].target = slot.Get(); }
  void OnAsset(std::string_view, AssetSlot& slot) override { tape_[Add(Captured::Kind::Asset)].asset = slot.Raw(); }
  void OnStruct(std::string_view, StructSlot& slot) override {
    // An index is kept rather than a reference, because the visit below appends to the tape and
    // may move its entries.
    const std::size_t at = Add(Captured::Kind::Struct);
    slot.Visit(*this);
    Close(at);
  }
  void OnList(std::string_view, ListSlot& slot) override {
    const std::size_t at = Add(Captured::Kind::List);
    tape_[at].count = static_cast<std::uint32_t>(slot.Size());
    for (std::size_t i = 0; i < slot.Size(); ++i) {
      // Each element gets an entry even when it holds a single value. Two numbers give List (count
      // 2, span 4), Element (span 1), Value, Element (span 1), Value.
      const std::size_t element = Add(Captured::Kind::Element);
      slot.VisitElement(i, *this);
      Close(element);
    }
    Close(at);
  }
  void OnEvent(std::string_view, EventSlot& slot) override { tape_[Add(Captured::Kind::Event)].calls = slot.PersistentCalls(); }

 private:
  std::size_t Add(Captured::Kind kind) {
    tape_.emplace_back().kind = kind;
    return tape_.size() - 1;
  }
  void Close(std::size_t at) { tape_[at].span = static_cast<std::uint32_t>(tape_.size() - at - 1); }
  Tape& tape_;
};

// Writes a recorded tape into a copy of the same class, taking the recorded values over.
class Apply final : public FieldVisitor {
 public:
  Apply(Tape& tape, const Remap& remap, const void* done, std::size_t doneSize)
      : tape_(tape), remap_(remap), done_(reinterpret_cast<std::uintptr_t>(done)), doneSize_(doneSize) {}

  void OnValue(std::string_view, FieldValue value) override {
    Captured* c = Next(Captured::Kind::Value);
    if (!c) return;
    std::visit(
        [&](auto target) {
          using T = decltype(target);
          if constexpr (std::is_same_v<T, EnumRef>) {
            if (auto* v = std::get_if<std::int32_t>(&c->value)) target.set(target.target, *v);
          } else {
            using V = std::remove_pointer_t<T>;
            // Moving is fine since the tape is cleared right after, and a long text hands over its
            // buffer. An entry that holds another type leaves the target as it was.
            if (auto* v = std::get_if<V>(&c->value)) *target = std::move(*v);
          }
        },
        value);
  }
  void OnReference(std::string_view, ReferenceSlot& slot) override {
    if (Captured* c = Next(Captured::Kind::Reference)) slot.Set(MapThrough(remap_, c->target));
  }
  void OnAsset(std::string_view, AssetSlot& slot) override {
    if (Captured* c = Next(Captured::Kind::Asset)) slot.SetRaw(std::move(c->asset));
  }
  void OnStruct(std::string_view, StructSlot& slot) override {
    Captured* c = Next(Captured::Kind::Struct);
    if (!c) return;
    // Next has already stepped past the record's own entry, so adding the span gives the first
    // entry behind the record.
    const std::size_t end = at_ + c->span;
    slot.Visit(*this);
    at_ = end;  // a record that visited less or more still leaves the tape where its own entries end
  }
  void OnList(std::string_view, ListSlot& slot) override {
    Captured* c = Next(Captured::Kind::List);
    if (!c) return;
    const std::size_t end = at_ + c->span;
    const std::uint32_t count = c->count;
    // The elements must exist before they are visited. A count of 0 empties a list that the copy's
    // constructor had filled.
    slot.Resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      Captured* element = Next(Captured::Kind::Element);
      if (!element) break;
      const std::size_t elementEnd = at_ + element->span;
      slot.VisitElement(i, *this);
      // An element that took fewer entries than were recorded does not shift the ones after it.
      at_ = elementEnd;
    }
    at_ = end;
  }
  void OnEvent(std::string_view, EventSlot& slot) override {
    Captured* c = Next(Captured::Kind::Event);
    // The entry is taken even when the event is skipped, so the following fields stay in step.
    // With a `doneSize_` of 0 the comparison holds for any address and every event gets its
    // listeners.
    if (c && reinterpret_cast<std::uintptr_t>(&slot) - done_ >= doneSize_) CopyPersistentCalls(c->calls, slot, remap_);
  }

 private:
  Captured* Next(Captured::Kind kind) {
    // On a mismatch the position stays put: if a Reference is next and an asset is asked for, the
    // asset is left alone and the Reference waits for a later field.
    if (at_ >= tape_.size() || tape_[at_].kind != kind) return nullptr;  // Fields must visit the same list
    return &tape_[at_++];
  }

  Tape& tape_;
  const Remap& remap_;
  std::uintptr_t done_;  // where the events whose listeners are in already lie
  std::size_t doneSize_;
  std::size_t at_ = 0;
};

// Another object's list seen through the slot of the copy's: read only.
class OtherList final : public ListSlot {
 public:
  OtherList(const ListSlot& slot, const void* list) : slot_(slot), list_(list) {}
  std::size_t Size() const override { return slot_.SizeAt(list_); }
  // Capture does not resize what it reads, and the original's list has to keep its elements.
  void Resize(std::size_t) override {}
  void VisitElement(std::size_t index, FieldVisitor& visitor) override { slot_.VisitElementAt(list_, index, visitor); }
  const void* Address() const override { return list_; }
  std::size_t SizeAt(const void* list) const override { return slot_.SizeAt(list); }
  void VisitElementAt(const void* list, std::size_t index, FieldVisitor& visitor) const override {
    slot_.VisitElementAt(list, index, visitor);
  }
  FieldAt At() const override { return slot_.At(); }

 private:
  const ListSlot& slot_;
  const void* list_;
};

}  // namespace

void CopyByTape(Component& from, Component& to, const Remap& remap, Tape& tape, std::size_t listenersDone) {
  tape.clear();
  Capture capture(tape);
  from.Fields(capture);
  // Start of the whole object, so `listenersDone` counts from the same place as the offsets of its
  // events.
  Apply apply(tape, remap, dynamic_cast<void*>(&to), listenersDone);
  to.Fields(apply);
  tape.clear();  // no asset or listener stays held by a list kept for later
}

void CopyListByTape(const void* fromList, ListSlot& to, const Remap& remap, Tape& tape) {
  // Lists inside this list are recorded on the same tape by Capture itself and do not come back
  // here, so the clear does not hit entries still in use.
  tape.clear();
  // The slot of `to` knows how to read a list of its type at any address, so it serves for the
  // source too; its own list changes only in Apply, when all values are recorded.
  OtherList from(to, fromList);
  Capture capture(tape);
  capture.OnList("", from);
  Apply apply(tape, remap, nullptr, 0);
  apply.OnList("", to);
  tape.clear();
}

}  // namespace engine
