#include "engine/data/fields_copy.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/type_registry.h"

namespace engine {

namespace {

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
    const std::size_t at = Add(Captured::Kind::Struct);
    slot.Visit(*this);
    Close(at);
  }
  void OnList(std::string_view, ListSlot& slot) override {
    const std::size_t at = Add(Captured::Kind::List);
    tape_[at].count = static_cast<std::uint32_t>(slot.Size());
    for (std::size_t i = 0; i < slot.Size(); ++i) {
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

// Where each object and component of the original went; sorted by the original's address.
using Remap = std::vector<std::pair<const Object*, Object*>>;

// Writes a recorded tape into a copy of the same class, taking the recorded values over.
class Apply final : public FieldVisitor {
 public:
  Apply(Tape& tape, const Remap& remap) : tape_(tape), remap_(remap) {}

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
            if (auto* v = std::get_if<V>(&c->value)) *target = std::move(*v);
          }
        },
        value);
  }
  void OnReference(std::string_view, ReferenceSlot& slot) override {
    if (Captured* c = Next(Captured::Kind::Reference)) slot.Set(Map(c->target));
  }
  void OnAsset(std::string_view, AssetSlot& slot) override {
    if (Captured* c = Next(Captured::Kind::Asset)) slot.SetRaw(std::move(c->asset));
  }
  void OnStruct(std::string_view, StructSlot& slot) override {
    Captured* c = Next(Captured::Kind::Struct);
    if (!c) return;
    const std::size_t end = at_ + c->span;
    slot.Visit(*this);
    at_ = end;  // a record that visited less or more still leaves the tape where its own entries end
  }
  void OnList(std::string_view, ListSlot& slot) override {
    Captured* c = Next(Captured::Kind::List);
    if (!c) return;
    const std::size_t end = at_ + c->span;
    const std::uint32_t count = c->count;
    slot.Resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      Captured* element = Next(Captured::Kind::Element);
      if (!element) break;
      const std::size_t elementEnd = at_ + element->span;
      slot.VisitElement(i, *this);
      at_ = elementEnd;
    }
    at_ = end;
  }
  void OnEvent(std::string_view, EventSlot& slot) override {
    Captured* c = Next(Captured::Kind::Event);
    if (!c) return;
    for (PersistentCall& call : c->calls) {
      Object* target = Map(call.target.Get());
      if (target == nullptr) continue;
      call.target = Ref<Object>(target);
      std::string why;
      if (BindPersistentCall(call, slot.ArgumentKind(), why)) slot.AddPersistentCall(std::move(call));
    }
  }

 private:
  Captured* Next(Captured::Kind kind) {
    if (at_ >= tape_.size() || tape_[at_].kind != kind) return nullptr;  // Fields must visit the same list
    return &tape_[at_++];
  }
  Object* Map(Object* source) const {
    if (source == nullptr) return nullptr;
    auto it = std::lower_bound(remap_.begin(), remap_.end(), source,
                               [](const auto& entry, const Object* key) { return std::less<const Object*>{}(entry.first, key); });
    return it == remap_.end() || it->first != source ? source : it->second;
  }

  Tape& tape_;
  const Remap& remap_;
  std::size_t at_ = 0;
};

struct Pair {
  Component* from;
  Component* to;
};

void CopyTree(const SceneObject& from, SceneObject& to, TypeRegistry& registry, Remap& remap, std::vector<Pair>& pairs) {
  remap.emplace_back(&from, &to);
  to.tag = from.tag;
  to.layer = from.layer;
  to.transform().SetLocalPosition(from.transform().localPosition());
  to.transform().SetLocalRotation(from.transform().localRotation());
  to.transform().SetLocalScale(from.transform().localScale());
  for (Component* component : from.components()) {
    const ComponentType* type = registry.FindComponent(typeid(*component));
    if (type == nullptr || type->add == nullptr) {
      Log::Error("Cannot copy " + component->ToString() + ": its type is not registered.");
      continue;
    }
    Component& copy = type->add(to);
    copy.SetEnabled(component->enabled());
    remap.emplace_back(component, &copy);
    pairs.push_back({component, &copy});
  }
  for (SceneObject* child : from.transform().children()) {
    SceneObject& childCopy = to.CreateChild(child->name());
    childCopy.SetActive(child->activeSelf());
    CopyTree(*child, childCopy, registry, remap, pairs);
  }
}

// The lists of a copy, kept by the engine from one copy to the next: a long list's rows are as many
// copies of one template.
struct CopyLists {
  Remap remap;
  std::vector<Pair> pairs;
  Tape tape;
};

class CopyBuffers final : public EngineExtension {
 public:
  CopyLists lists;
};

}  // namespace

SceneObject& Instantiate(SceneObject& original, Transform* parent) {
  SceneObject& copy = parent ? parent->sceneObject().CreateChild(original.name() + "(Clone)")
                             : SceneManager::GetActiveScene().CreateObject(original.name() + "(Clone)");
  copy.SetActive(false);  // nothing wakes before every value is in place
  // Taken for the copy's length: a copy made while this one wakes finds them gone and makes its own.
  Engine& engine = Engine::Current();
  CopyLists lists = std::exchange(engine.Extension<CopyBuffers>().lists, {});
  Remap& remap = lists.remap;
  remap.clear();
  lists.pairs.clear();
  CopyTree(original, copy, engine.Extension<TypeRegistry>(), remap, lists.pairs);
  std::sort(remap.begin(), remap.end(),
            [](const auto& a, const auto& b) { return std::less<const Object*>{}(a.first, b.first); });
  for (const Pair& p : lists.pairs) {
    lists.tape.clear();
    Capture capture(lists.tape);
    p.from->Fields(capture);
    Apply apply(lists.tape, remap);
    p.to->Fields(apply);
  }
  lists.tape.clear();  // no asset or listener stays held by a list kept for later
  copy.SetActive(original.activeSelf());
  engine.Extension<CopyBuffers>().lists = std::move(lists);
  return copy;
}

}  // namespace engine
