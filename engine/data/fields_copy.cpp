#include "engine/data/fields_copy.h"

#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/type_registry.h"

namespace engine {

namespace {

struct Captured;
using Tape = std::vector<Captured>;
using PlainCopy = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string, Color, Vector2, Vector3, Quaternion>;

struct Captured {
  enum class Kind { Value, Reference, Asset, Struct, List, Event } kind;
  PlainCopy value;
  Object* target = nullptr;
  std::shared_ptr<void> asset;
  std::vector<Tape> children;
  std::vector<PersistentCall> calls;
};

// Records the declared fields of a source, in order.
class Capture final : public FieldVisitor {
 public:
  explicit Capture(Tape& tape) : tape_(tape) {}

  void OnValue(std::string_view, FieldValue value) override {
    Captured& c = Add(Captured::Kind::Value);
    std::visit(
        [&](auto source) {
          if constexpr (std::is_same_v<decltype(source), EnumRef>) c.value = source.get(source.target);
          else c.value = *source;
        },
        value);
  }
  void OnReference(std::string_view, ReferenceSlot& slot) override { Add(Captured::Kind::Reference).target = slot.Get(); }
  void OnAsset(std::string_view, AssetSlot& slot) override { Add(Captured::Kind::Asset).asset = slot.Raw(); }
  void OnStruct(std::string_view, StructSlot& slot) override {
    Captured& c = Add(Captured::Kind::Struct);
    c.children.resize(1);
    Capture inner(c.children[0]);
    slot.Visit(inner);
  }
  void OnList(std::string_view, ListSlot& slot) override {
    std::size_t at = tape_.size();
    Add(Captured::Kind::List).children.resize(slot.Size());
    for (std::size_t i = 0; i < slot.Size(); ++i) {
      Capture inner(tape_[at].children[i]);
      slot.VisitElement(i, inner);
    }
  }
  void OnEvent(std::string_view, EventSlot& slot) override { Add(Captured::Kind::Event).calls = slot.PersistentCalls(); }

 private:
  Captured& Add(Captured::Kind kind) {
    tape_.push_back({kind, {}, nullptr, nullptr, {}, {}});
    return tape_.back();
  }
  Tape& tape_;
};

using Remap = std::unordered_map<const Object*, Object*>;

// Writes a recorded tape into a copy of the same class.
class Apply final : public FieldVisitor {
 public:
  Apply(const Tape& tape, const Remap& remap) : tape_(tape), remap_(remap) {}

  void OnValue(std::string_view, FieldValue value) override {
    const Captured* c = Next(Captured::Kind::Value);
    if (!c) return;
    std::visit(
        [&](auto target) {
          using T = decltype(target);
          if constexpr (std::is_same_v<T, EnumRef>) {
            if (auto* v = std::get_if<std::int32_t>(&c->value)) target.set(target.target, *v);
          } else {
            using V = std::remove_pointer_t<T>;
            if (auto* v = std::get_if<V>(&c->value)) *target = *v;
          }
        },
        value);
  }
  void OnReference(std::string_view, ReferenceSlot& slot) override {
    const Captured* c = Next(Captured::Kind::Reference);
    if (c) slot.Set(Map(c->target));
  }
  void OnAsset(std::string_view, AssetSlot& slot) override {
    const Captured* c = Next(Captured::Kind::Asset);
    if (c) slot.SetRaw(c->asset);
  }
  void OnStruct(std::string_view, StructSlot& slot) override {
    const Captured* c = Next(Captured::Kind::Struct);
    if (!c) return;
    Apply inner(c->children[0], remap_);
    slot.Visit(inner);
  }
  void OnList(std::string_view, ListSlot& slot) override {
    const Captured* c = Next(Captured::Kind::List);
    if (!c) return;
    slot.Resize(c->children.size());
    for (std::size_t i = 0; i < c->children.size(); ++i) {
      Apply inner(c->children[i], remap_);
      slot.VisitElement(i, inner);
    }
  }
  void OnEvent(std::string_view, EventSlot& slot) override {
    const Captured* c = Next(Captured::Kind::Event);
    if (!c) return;
    for (PersistentCall call : c->calls) {
      Object* target = Map(call.target.Get());
      if (target == nullptr) continue;
      call.target = Ref<Object>(target);
      std::string why;
      if (BindPersistentCall(call, slot.ArgumentKind(), why)) slot.AddPersistentCall(std::move(call));
    }
  }

 private:
  const Captured* Next(Captured::Kind kind) {
    if (at_ >= tape_.size() || tape_[at_].kind != kind) return nullptr;  // Fields must visit the same list
    return &tape_[at_++];
  }
  Object* Map(Object* source) const {
    if (source == nullptr) return nullptr;
    auto it = remap_.find(source);
    return it == remap_.end() ? source : it->second;
  }

  const Tape& tape_;
  const Remap& remap_;
  std::size_t at_ = 0;
};

struct Pair {
  Component* from;
  Component* to;
};

void CopyTree(const SceneObject& from, SceneObject& to, TypeRegistry& registry, Remap& remap, std::vector<Pair>& pairs) {
  remap[&from] = &to;
  to.tag = from.tag;
  to.layer = from.layer;
  to.transform().SetLocalPosition(from.transform().localPosition());
  to.transform().SetLocalRotation(from.transform().localRotation());
  to.transform().SetLocalScale(from.transform().localScale());
  for (Component* component : from.components()) {
    const ComponentType* type = registry.FindComponent(std::type_index(typeid(*component)));
    if (type == nullptr || type->add == nullptr) {
      Log::Error("Cannot copy " + component->ToString() + ": its type is not registered.");
      continue;
    }
    Component& copy = type->add(to);
    copy.SetEnabled(component->enabled());
    remap[component] = &copy;
    pairs.push_back({component, &copy});
  }
  for (SceneObject* child : from.transform().children()) {
    SceneObject& childCopy = to.CreateChild(child->name());
    childCopy.SetActive(child->activeSelf());
    CopyTree(*child, childCopy, registry, remap, pairs);
  }
}

}  // namespace

SceneObject& Instantiate(SceneObject& original, Transform* parent) {
  SceneObject& copy = parent ? parent->sceneObject().CreateChild(original.name() + "(Clone)")
                             : SceneManager::GetActiveScene().CreateObject(original.name() + "(Clone)");
  copy.SetActive(false);  // nothing wakes before every value is in place
  Remap remap;
  std::vector<Pair> pairs;
  CopyTree(original, copy, Engine::Current().Extension<TypeRegistry>(), remap, pairs);
  Tape tape;
  for (const Pair& p : pairs) {
    tape.clear();
    Capture capture(tape);
    p.from->Fields(capture);
    Apply apply(tape, remap);
    p.to->Fields(apply);
  }
  copy.SetActive(original.activeSelf());
  return copy;
}

}  // namespace engine
