// The values a component declares for scene data, templates and copies.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/math/color.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector2.h"

namespace engine {

class FieldVisitor;
class Component;

// Visits the field at `field` with `visitor`: a field's kind kept apart from any one object, so the same
// field of another object of the class can be visited without that object's Fields.
using FieldAt = void (*)(void* field, FieldVisitor& visitor);

// A C++ type's name without its namespaces ("Button" for engine::Button).
std::string ShortTypeName(const std::type_info& type);
std::string ShortTypeName(std::type_index type);

// The basic values scene data may pass to an operation (and that an event may hand to a listener).
enum class ValueKind { None, Bool, Int, Float, String };
using OperationArg = std::variant<std::monostate, bool, std::int32_t, float, std::string>;
const char* ValueKindName(ValueKind kind);
ValueKind KindOf(const OperationArg& value);

// An enumeration field, seen through its integer value.
struct EnumRef {
  void* target;
  std::int32_t (*get)(const void*);
  void (*set)(void*, std::int32_t);
};

// A plain value field.
using FieldValue =
    std::variant<bool*, std::int32_t*, std::int64_t*, float*, double*, std::string*, Color*, Vector2*, Vector3*, Quaternion*, EnumRef>;

// A reference to a scene object or a component (a Ref<T> field).
class ReferenceSlot {
 public:
  virtual ~ReferenceSlot() = default;
  virtual Object* Get() const = 0;
  // Stores the target when it is of the slot's type. A scene object given to a component slot stands for
  // its first component of that type. Null clears the slot. False when the target does not fit.
  virtual bool Set(Object* target) = 0;
  virtual std::string ExpectedType() const = 0;  // for messages
  // The handle itself, and what the same handle of another object of the class points at: a copy reads
  // its template's fields where its own are.
  virtual const void* Address() const = 0;
  virtual Object* GetAt(const void* handle) const = 0;
  // Takes over the same handle of another object as it is, target unchanged.
  virtual void CopyFrom(const void* handle) = 0;
  // Points at `target`, an object of exactly the class of the live one the same handle of another
  // object points at (its copy), with no look-up of the type.
  virtual void SetLike(const void* handle, Object* target) = 0;
  virtual FieldAt At() const = 0;
};

// One loaded asset, as the asset registry keeps it.
struct AssetEntry {
  std::string name;
  std::type_index type = typeid(void);
  std::shared_ptr<void> asset;
  std::shared_ptr<Object> object;  // set for assets that are engine objects (settings assets)
};

// A reference to an asset (a std::shared_ptr<T> field).
class AssetSlot {
 public:
  virtual ~AssetSlot() = default;
  virtual std::type_index Type() const = 0;
  virtual bool Assign(const AssetEntry& entry) = 0;  // false when the asset is not a T
  virtual std::shared_ptr<void> Raw() const = 0;
  virtual void SetRaw(std::shared_ptr<void> asset) = 0;  // an asset of exactly Type() (copies)
  // The pointer itself; the same pointer of another object of the class is taken over as it is.
  virtual const void* Address() const = 0;
  virtual void CopyFrom(const void* pointer) = 0;
  virtual FieldAt At() const = 0;
};

// A nested record with its own Fields function.
class StructSlot {
 public:
  virtual ~StructSlot() = default;
  virtual void Visit(FieldVisitor& visitor) = 0;
};

// A list; each element is visited as a field with an empty name.
class ListSlot {
 public:
  virtual ~ListSlot() = default;
  virtual std::size_t Size() const = 0;
  virtual void Resize(std::size_t size) = 0;
  virtual void VisitElement(std::size_t index, FieldVisitor& visitor) = 0;
  // The list itself, and the same list of another object of the class read through this slot.
  virtual const void* Address() const = 0;
  virtual std::size_t SizeAt(const void* list) const = 0;
  virtual void VisitElementAt(const void* list, std::size_t index, FieldVisitor& visitor) const = 0;
  virtual FieldAt At() const = 0;
};

// A listener set in scene data: an operation of a target object called by name, with no argument, a
// fixed argument from the scene, or the event's own argument.
struct PersistentCall {
  enum class Mode { NoArgument, Fixed, EventArgument };
  Ref<Object> target;
  std::string method;
  Mode mode = Mode::NoArgument;
  OperationArg argument;                                  // the fixed argument
  std::function<void(const OperationArg& eventArgument)> invoke;  // bound when the call is added
};

// An event whose listeners scene data may set.
class EventSlot {
 public:
  virtual ~EventSlot() = default;
  // The kind of the event's argument handed to EventArgument listeners (None: no single basic argument).
  virtual ValueKind ArgumentKind() const = 0;
  virtual void AddPersistentCall(PersistentCall call) = 0;
  virtual const std::vector<PersistentCall>& PersistentCalls() const = 0;
};

// Makes the callable of an operation, only when someone wants to call it.
class OperationBinder {
 public:
  virtual ~OperationBinder() = default;
  virtual std::function<void(const OperationArg&)> Bind() const = 0;
};

namespace fields_detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
template <class T> concept HasFields = requires(T& t, FieldVisitor& v) { t.Fields(v); };
template <class T>
concept PlainValue = std::same_as<T, bool> || std::same_as<T, std::int32_t> || std::same_as<T, std::int64_t> ||
                     std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, std::string> ||
                     std::same_as<T, Color> || std::same_as<T, Vector2> ||
                     std::same_as<T, Vector3> || std::same_as<T, Quaternion>;
template <class A> constexpr ValueKind ArgKind() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::same_as<D, bool>) return ValueKind::Bool;
  else if constexpr (std::same_as<D, std::int32_t>) return ValueKind::Int;
  else if constexpr (std::same_as<D, float>) return ValueKind::Float;
  else if constexpr (std::same_as<D, std::string>) return ValueKind::String;
  else static_assert(sizeof(A) == 0, "operations called from scene data take bool, int32_t, float or std::string");
}
}  // namespace fields_detail

// A component's (or settings asset's, or record's) declaration of what scene data may set and call:
// `void Fields(FieldVisitor& v) override { v.Field("text", text_); v.Operation("OnClose", this, &Popup::OnClose); }`.
// The same declaration loads scenes, copies templates and loads settings assets, so it must visit the same
// names in the same order whatever the values are, and change nothing: a template's copy may replay the
// places its class's first copy visited instead of calling it.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  template <class T> void Field(std::string_view name, T& value);

  template <class Self, class C>
    requires std::derived_from<Self, C>
  void Operation(std::string_view name, Self* self, void (C::*fn)()) {
    struct Binder final : OperationBinder {
      C* self;
      void (C::*fn)();
      Binder(C* s, void (C::*f)()) : self(s), fn(f) {}
      std::function<void(const OperationArg&)> Bind() const override {
        return [s = self, f = fn](const OperationArg&) { (s->*f)(); };
      }
    } binder(self, fn);
    OnOperation(name, ValueKind::None, binder);
  }

  template <class Self, class C, class A>
    requires std::derived_from<Self, C>
  void Operation(std::string_view name, Self* self, void (C::*fn)(A)) {
    using D = std::remove_cvref_t<A>;
    struct Binder final : OperationBinder {
      C* self;
      void (C::*fn)(A);
      Binder(C* s, void (C::*f)(A)) : self(s), fn(f) {}
      std::function<void(const OperationArg&)> Bind() const override {
        return [s = self, f = fn](const OperationArg& arg) { (s->*f)(std::get<D>(arg)); };
      }
    } binder(self, fn);
    OnOperation(name, fields_detail::ArgKind<A>(), binder);
  }

  // What each visitor handles; the defaults ignore the field.
  virtual void OnValue(std::string_view /*name*/, FieldValue /*value*/) {}
  virtual void OnReference(std::string_view /*name*/, ReferenceSlot& /*slot*/) {}
  virtual void OnAsset(std::string_view /*name*/, AssetSlot& /*slot*/) {}
  virtual void OnStruct(std::string_view /*name*/, StructSlot& /*slot*/) {}
  virtual void OnList(std::string_view /*name*/, ListSlot& /*slot*/) {}
  virtual void OnEvent(std::string_view /*name*/, EventSlot& /*slot*/) {}
  virtual void OnOperation(std::string_view /*name*/, ValueKind /*argument*/, const OperationBinder& /*binder*/) {}
};

namespace fields_detail {

template <class F> void VisitAt(void* field, FieldVisitor& visitor) { visitor.Field("", *static_cast<F*>(field)); }

template <class T> class RefSlot final : public ReferenceSlot {
 public:
  explicit RefSlot(Ref<T>& ref) : ref_(ref) {}
  Object* Get() const override { return ref_.Get(); }
  bool Set(Object* target) override {
    if (target == nullptr) {
      ref_.Reset();
      return true;
    }
    if (auto* typed = dynamic_cast<T*>(target)) {
      ref_ = Ref<T>(typed);
      return true;
    }
    if constexpr (std::derived_from<T, Component>) {
      if (auto* object = dynamic_cast<SceneObject*>(target)) {
        if (T* component = object->template GetComponent<T>()) {
          ref_ = Ref<T>(component);
          return true;
        }
      }
    }
    return false;
  }
  std::string ExpectedType() const override { return ShortTypeName(typeid(T)); }
  const void* Address() const override { return &ref_; }
  Object* GetAt(const void* handle) const override { return static_cast<const Ref<T>*>(handle)->Get(); }
  void CopyFrom(const void* handle) override { ref_ = *static_cast<const Ref<T>*>(handle); }
  void SetLike(const void* handle, Object* target) override {
    // Objects of one class keep their T part at the same distance from their Object part.
    T* other = static_cast<const Ref<T>*>(handle)->Get();
    const std::ptrdiff_t at = reinterpret_cast<const char*>(other) - reinterpret_cast<const char*>(static_cast<Object*>(other));
    ref_ = Ref<T>(reinterpret_cast<T*>(reinterpret_cast<char*>(target) + at));
  }
  FieldAt At() const override { return &VisitAt<Ref<T>>; }

 private:
  Ref<T>& ref_;
};

template <class T> class SharedSlot final : public AssetSlot {
 public:
  explicit SharedSlot(std::shared_ptr<T>& asset) : asset_(asset) {}
  std::type_index Type() const override { return typeid(T); }
  bool Assign(const AssetEntry& entry) override {
    if constexpr (std::is_polymorphic_v<T> && std::derived_from<T, Object>) {
      if (entry.object) {
        auto typed = std::dynamic_pointer_cast<T>(entry.object);
        if (!typed) return false;
        asset_ = std::move(typed);
        return true;
      }
    }
    if (entry.type != std::type_index(typeid(T))) return false;
    asset_ = std::static_pointer_cast<T>(entry.asset);
    return true;
  }
  std::shared_ptr<void> Raw() const override { return asset_; }
  void SetRaw(std::shared_ptr<void> asset) override { asset_ = std::static_pointer_cast<T>(asset); }
  const void* Address() const override { return &asset_; }
  void CopyFrom(const void* pointer) override { asset_ = *static_cast<const std::shared_ptr<T>*>(pointer); }
  FieldAt At() const override { return &VisitAt<std::shared_ptr<T>>; }

 private:
  std::shared_ptr<T>& asset_;
};

template <class T> class RecordSlot final : public StructSlot {
 public:
  explicit RecordSlot(T& record) : record_(record) {}
  void Visit(FieldVisitor& visitor) override { record_.Fields(visitor); }

 private:
  T& record_;
};

template <class E> class VectorSlot final : public ListSlot {
 public:
  explicit VectorSlot(std::vector<E>& list) : list_(list) {}
  std::size_t Size() const override { return list_.size(); }
  void Resize(std::size_t size) override { list_.resize(size); }
  void VisitElement(std::size_t index, FieldVisitor& visitor) override {
    if constexpr (std::same_as<E, bool>) {
      bool element = list_[index];
      visitor.Field("", element);
      list_[index] = element;
    } else {
      visitor.Field("", list_[index]);
    }
  }
  const void* Address() const override { return &list_; }
  std::size_t SizeAt(const void* list) const override { return static_cast<const std::vector<E>*>(list)->size(); }
  // For reading the other list: a visitor that writes would change it.
  void VisitElementAt(const void* list, std::size_t index, FieldVisitor& visitor) const override {
    auto& other = *const_cast<std::vector<E>*>(static_cast<const std::vector<E>*>(list));
    VectorSlot(other).VisitElement(index, visitor);
  }
  FieldAt At() const override { return &VisitAt<std::vector<E>>; }

 private:
  std::vector<E>& list_;
};

}  // namespace fields_detail

template <class T> void FieldVisitor::Field(std::string_view name, T& value) {
  using namespace fields_detail;
  if constexpr (PlainValue<T>) {
    OnValue(name, &value);
  } else if constexpr (std::is_enum_v<T>) {
    OnValue(name, EnumRef{&value, [](const void* p) { return static_cast<std::int32_t>(*static_cast<const T*>(p)); },
                          [](void* p, std::int32_t v) { *static_cast<T*>(p) = static_cast<T>(v); }});
  } else if constexpr (IsRef<T>::value) {
    RefSlot<typename IsRef<T>::Target> slot(value);
    OnReference(name, slot);
  } else if constexpr (IsShared<T>::value) {
    SharedSlot<typename IsShared<T>::Target> slot(value);
    OnAsset(name, slot);
  } else if constexpr (std::derived_from<T, EventSlot>) {
    OnEvent(name, value);
  } else if constexpr (IsVector<T>::value) {
    VectorSlot<typename IsVector<T>::Element> slot(value);
    OnList(name, slot);
  } else if constexpr (HasFields<T>) {
    RecordSlot<T> slot(value);
    OnStruct(name, slot);
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be set from scene data");
  }
}

// The operation `method` of `target` as scene data may call it: the target's declared operations, plus
// SetActive(bool) of a scene object and SetEnabled(bool) of any component. Nothing when there is none.
struct ResolvedOperation {
  ValueKind argument = ValueKind::None;
  std::function<void(const OperationArg&)> invoke;
};
std::optional<ResolvedOperation> FindOperation(Object& target, std::string_view method);

// Binds a scene-data call to its operation, checking the argument; the error says what does not fit.
bool BindPersistentCall(PersistentCall& call, ValueKind eventArgument, std::string& error);

}  // namespace engine
