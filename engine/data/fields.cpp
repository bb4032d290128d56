/*
 * Turns operation names from scene data into callables. FindOperation looks a name up on one
 * object, running a component's own Fields declaration with a visitor that keeps the match.
 * BindPersistentCall builds on it: it settles the target, compares the argument kinds and stores
 * the callable in the listener. The helpers above them name types and value kinds for messages.
 */
#include "engine/data/fields.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {

std::string ShortTypeName(const std::type_info& type) { return ShortTypeName(std::type_index(type)); }

std::string ShortTypeName(std::type_index type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // The demangler allocates with malloc, so the name is copied first and the buffer freed here;
  // free accepts null if demangling failed.
  std::free(demangled);
  // Drop namespaces, but not those inside template arguments.
  std::size_t depth = 0, start = 0;
  // Each "::" outside angle brackets moves start past it. In "engine::Button" the colon at index 6
  // sets start to 8, leaving "Button".
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    else if (name[i] == '>') --depth;
    else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

const char* ValueKindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::None: return "no argument";
    case ValueKind::Bool: return "a bool";
    case ValueKind::Int: return "an int";
    case ValueKind::Float: return "a float";
    case ValueKind::String: return "a string";
  }
  return "?";
}

// Relies on ValueKind listing its kinds in the order of OperationArg's alternatives: an int32_t is
// index 2, which is Int. Change both together.
ValueKind KindOf(const OperationArg& value) {
  return static_cast<ValueKind>(value.index());
}

namespace {

class OperationFinder final : public FieldVisitor {
 public:
  explicit OperationFinder(std::string_view method) : method_(method) {}
  void OnOperation(std::string_view name, ValueKind argument, const OperationBinder& binder) override {
    // The first declaration of a name wins, and Bind runs only for that match.
    if (found_ || name != method_) return;
    found_ = ResolvedOperation{argument, binder.Bind()};
  }
  std::optional<ResolvedOperation> found_;

 private:
  std::string_view method_;
};

}  // namespace

std::optional<ResolvedOperation> FindOperation(Object& target, std::string_view method) {
  if (auto* object = dynamic_cast<SceneObject*>(&target)) {
    if (method == "SetActive") {
      // Captures a Ref instead of the raw pointer and looks it up at each call, which does nothing
      // once Get returns null.
      Ref<SceneObject> ref(object);
      return ResolvedOperation{ValueKind::Bool, [ref](const OperationArg& arg) {
                                 if (SceneObject* o = ref.Get()) o->SetActive(std::get<bool>(arg));
                               }};
    }
    return std::nullopt;
  }
  if (auto* component = dynamic_cast<Component*>(&target)) {
    OperationFinder finder(method);
    component->Fields(finder);
    // Declared operations come first, so a component may declare its own "SetEnabled" in place of
    // the built-in one.
    if (finder.found_) return finder.found_;
    if (method == "SetEnabled") {
      Ref<Component> ref(component);
      return ResolvedOperation{ValueKind::Bool, [ref](const OperationArg& arg) {
                                 if (Component* c = ref.Get()) c->SetEnabled(std::get<bool>(arg));
                               }};
    }
  }
  return std::nullopt;
}

bool BindPersistentCall(PersistentCall& call, ValueKind eventArgument, std::string& error) {
  Object* target = call.target.Get();
  if (target == nullptr) {
    error = "the listener has no target";
    return false;
  }
  // An object named as target stands for its first component that has the operation.
  if (auto* object = dynamic_cast<SceneObject*>(target); object && call.method != "SetActive") {
    // If no component has the operation, target stays the scene object, and the error below names
    // it.
    for (Component* c : object->components()) {
      if (FindOperation(*c, call.method)) {
        target = c;
        call.target = Ref<Object>(c);
        break;
      }
    }
  }
  std::optional<ResolvedOperation> op = FindOperation(*target, call.method);
  if (!op) {
    // Named: prefixing the temporary in place trips a false GCC 12 -Wrestrict warning at -O2 and above.
    const std::string name = target->ToString();
    error = "\"" + name + "\" has no operation \"" + call.method + "\"";
    return false;
  }
  using Mode = PersistentCall::Mode;
  // A whole number in scene data may stand for a float, so a fixed 3 becomes 3.0f. An int handed
  // over by the event is not converted.
  if (call.mode == Mode::Fixed && op->argument == ValueKind::Float && KindOf(call.argument) == ValueKind::Int) {
    call.argument = static_cast<float>(std::get<std::int32_t>(call.argument));
  }
  ValueKind given = call.mode == Mode::NoArgument  ? ValueKind::None
                    : call.mode == Mode::Fixed     ? KindOf(call.argument)
                                                   : eventArgument;
  // Must come before the kind comparison: with None on both sides, an operation without argument
  // would otherwise match and bind.
  if (call.mode == Mode::EventArgument && eventArgument == ValueKind::None) {
    error = "the event hands no argument to \"" + call.method + "\"";
    return false;
  }
  // The kinds must be equal because the callable reads its argument with std::get, which throws on
  // another alternative.
  if (given != op->argument) {
    error = "\"" + call.method + "\" takes " + ValueKindName(op->argument) + ", the listener gives " +
            ValueKindName(given);
    return false;
  }
  // Holds its own copies of the mode and the fixed argument, so later changes to the call's fields
  // do not reach it. A NoArgument listener passes an empty value and drops whatever the event
  // hands over.
  call.invoke = [invoke = std::move(op->invoke), mode = call.mode, fixed = call.argument](const OperationArg& ev) {
    invoke(mode == Mode::Fixed ? fixed : mode == Mode::EventArgument ? ev : OperationArg{});
  };
  return true;
}

}  // namespace engine
