// Engine objects, their names and the weak handles (Ref) that outlive them.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Object;
class SceneObject;

namespace detail {

// Shared by an object and every handle to it; outlives the object so handles can tell it is gone.
struct ControlBlock {
  Object* object = nullptr;
};

}  // namespace detail

// Base of everything the engine hands out by weak handle: scene objects, components, later assets.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual const std::string& name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }

  // "Name (ClassName)", the form the log lines print.
  std::string ToString() const;
  // The class name without namespaces; a class may override it.
  virtual std::string TypeName() const;

  // Made when first asked for: most parts of a large tree never get a handle.
  const std::shared_ptr<detail::ControlBlock>& controlBlock() const;

 protected:
  friend void Destroy(Object&);
  friend void DestroyImmediate(Object&);
  friend bool IsMarkedForDestroy(const Object&);
  friend class Engine;

  // Removes the object at once. Scene objects and components override it; other objects only die.
  virtual void DestroyNow() {}
  // Marks the object for removal at the end of the frame (it still reads live until then).
  virtual void MarkForDestroy();

 private:
  std::string name_;
  mutable std::shared_ptr<detail::ControlBlock> control_;
  bool markedForDestroy_ = false;
};

// A weak handle: reads as empty once its object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object) {
    if (object) control_ = static_cast<const Object*>(object)->controlBlock();
  }
  Ref(T& object) : Ref(&object) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : object_(other.object_), control_(other.control_) {}

  T* Get() const { return control_ && control_->object ? object_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  void Reset() {
    object_ = nullptr;
    control_.reset();
  }

  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  // A destroyed object compares equal to an empty handle, so `instance == nullptr` means "none live".
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return Get() == other.Get();
  }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  template <class U>
  friend class Ref;

  T* object_ = nullptr;
  std::shared_ptr<detail::ControlBlock> control_;
};

bool IsMarkedForDestroy(const Object& object);

// Removes the object at the end of the frame; a marked component gets no further frame calls and
// its routines stop at once.
void Destroy(Object& object);
void DestroyImmediate(Object& object);
// Moves the object's root into the scene kept across loads.
void DontDestroyOnLoad(SceneObject& object);

}  // namespace engine
