#include "engine/core/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/engine.h"

namespace engine {
namespace {

// "ns::Outer<ns::Arg>" -> "Outer<ns::Arg>": only the namespaces of the class itself go.
std::string WithoutNamespaces(const std::string& name) {
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

}  // namespace

Object::Object() = default;

Object::~Object() {
  if (control_) control_->object = nullptr;
}

const std::shared_ptr<detail::ControlBlock>& Object::controlBlock() const {
  if (!control_) {
    control_ = std::make_shared<detail::ControlBlock>();
    control_->object = const_cast<Object*>(this);
  }
  return control_;
}

std::string Object::ToString() const { return name() + " (" + TypeName() + ")"; }

std::string Object::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string full = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  return WithoutNamespaces(full);
}

void Object::MarkForDestroy() { markedForDestroy_ = true; }

bool IsMarkedForDestroy(const Object& object) { return object.markedForDestroy_; }

void Destroy(Object& object) {
  if (IsMarkedForDestroy(object)) return;
  object.MarkForDestroy();
  if (Engine::Exists()) Engine::Current().QueueDestroy(object);
}

void DestroyImmediate(Object& object) {
  if (Engine::Exists()) {
    Engine::Current().DestroyNow(object);
  } else {
    object.DestroyNow();
  }
}

}  // namespace engine
