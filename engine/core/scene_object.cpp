/*
 * Maintains the object tree: ownership, active state, scene membership, sibling order and
 * teardown. Objects own their children and components through raw pointers, so unlinking is
 * followed by relinking elsewhere or by a delete. Active changes run down from the object that was
 * touched, and first awakes are requested from the engine, which can queue them while a creation
 * batch is open. Teardown marks the tree, runs the callbacks and only then unlinks and frees it,
 * so callbacks still find it whole.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene& scene) : scene_(&scene) { SetName(std::move(name)); }

SceneObject::~SceneObject() {
  for (SceneObject* child : transform_.children_) delete child;
  transform_.children_.clear();
  for (Component* component : components_) delete component;
  components_.clear();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  SceneObject* parent = parentObject();
  // Under an inactive parent the flag is stored but nothing changes yet; it takes effect when the
  // parent's activation reaches this object.
  const bool want = active && (!parent || parent->activeInHierarchy_);
  if (want != activeInHierarchy_) PropagateActive(want);
}

void SceneObject::PropagateActive(bool active) {
  activeInHierarchy_ = active;
  TouchParent();
  // Callbacks may add components or children, or flip flags again: re-read state every step.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* component = components_[i];
    // A component that has never been awake needs its awake first. The member is read instead of
    // the parameter because an earlier callback may have changed it.
    if (activeInHierarchy_ && !component->awakened_) {
      Engine::Current().RequestAwake(*component);
    } else {
      component->RefreshEnabled();
    }
  }
  for (std::size_t i = 0; i < transform_.children_.size(); ++i) {
    SceneObject* child = transform_.children_[i];
    // A child switched off by its own flag stays inactive, and its subtree isn't visited.
    const bool want = child->activeSelf_ && activeInHierarchy_;
    if (want != child->activeInHierarchy_) child->PropagateActive(want);
  }
}

SceneObject& SceneObject::CreateChild(std::string name) {
  auto* child = new SceneObject(std::move(name), *scene_);
  child->transform_.parent_ = this;
  child->activeInHierarchy_ = activeInHierarchy_;
  transform_.children_.push_back(child);
  // Raised wherever this child list gains, loses or reorders an entry.
  ++childrenStamp_;
  return *child;
}

void SceneObject::Attach(Component* component) {
  component->owner_ = this;
  // Most objects carry a few components: one allocation instead of a growth step for each.
  if (components_.empty()) components_.reserve(4);
  components_.push_back(component);
  TouchParent();
  Engine& engine = Engine::Current();
  engine.Register(*component);
  // On an inactive object the awake is left to PropagateActive, which requests it on the first
  // activation.
  if (activeInHierarchy_ && !destroying_) engine.RequestAwake(*component);
}

// Frees the component without running its destroy callbacks, so the reference is dead on return.
void SceneObject::Detach(Component& component) {
  auto found = std::find(components_.begin(), components_.end(), &component);
  if (found != components_.end()) components_.erase(found);
  TouchParent();
  delete &component;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (SceneObject* child : transform_.children_) child->SetSceneRecursive(scene);
}

// Lists a parent before its children, which also fixes the order of the destroy callbacks.
void SceneObject::CollectTree(std::vector<SceneObject*>& tree) {
  tree.push_back(this);
  for (SceneObject* child : transform_.children_) child->CollectTree(tree);
}

// The engine's lists for the tree a destroy takes down, borrowed for its length; a destroy inside another
// one (or without an engine) finds them taken and uses lists of its own.
class SceneObject::DestroyLists {
 public:
  DestroyLists() : engine_(Engine::Exists() ? &Engine::Current() : nullptr) {
    if (engine_) {
      // The exchange leaves an empty list in the engine, so a destroy started from a callback
      // can't overwrite the one being walked here.
      tree = std::exchange(engine_->destroyTree_, {});
      dying = std::exchange(engine_->destroyComponents_, {});
    }
    tree.clear();
    dying.clear();
  }
  ~DestroyLists() {
    if (engine_) {
      tree.clear();
      dying.clear();
      // Hands the lists back for their capacity. A nested destroy returns its own first, and the
      // outer one then replaces them.
      engine_->destroyTree_ = std::move(tree);
      engine_->destroyComponents_ = std::move(dying);
    }
  }
  DestroyLists(const DestroyLists&) = delete;
  DestroyLists& operator=(const DestroyLists&) = delete;

  std::vector<SceneObject*> tree;
  std::vector<Component*> dying;

 private:
  Engine* engine_;
};

void SceneObject::MarkForDestroy() {
  DestroyLists lists;
  std::vector<SceneObject*>& tree = lists.tree;
  CollectTree(tree);
  for (SceneObject* object : tree) {
    // The qualified call marks this one object. The override would collect the same tree again and
    // never end.
    object->Object::MarkForDestroy();
    for (Component* component : object->components_) component->MarkForDestroy();
  }
}

void SceneObject::DestroyNow() {
  // A callback may destroy the same object again; the flag set below turns that into a no-op.
  if (destroying_) return;
  DestroyLists lists;
  std::vector<SceneObject*>& tree = lists.tree;
  CollectTree(tree);
  std::vector<Component*>& dying = lists.dying;
  for (SceneObject* object : tree) {
    object->destroying_ = true;
    object->Object::MarkForDestroy();
    for (Component* component : object->components_) {
      // A component whose own destroy is already under way must not get its callbacks twice.
      if (component->destroying_) continue;
      component->BeginDestroy();
      dying.push_back(component);
    }
  }
  // Separate passes, so every component has had EndCallbacks before the first OnDestroy runs.
  for (Component* component : dying) component->EndCallbacks();
  for (Component* component : dying) {
    if (component->awakened_) component->OnDestroy();
  }
  if (SceneObject* parent = parentObject()) {
    auto& siblings = parent->transform_.children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    ++parent->childrenStamp_;
  } else {
    scene_->RemoveRoot(*this);
  }
  // The destructor frees children and components as well, so no member may be touched after this.
  // The lists now hold dangling pointers, which are cleared without being followed.
  delete this;
}

// Transform

Transform* Transform::parent() const { return parent_ ? &parent_->transform_ : nullptr; }

// A null parent makes the object a root of its current scene. Without worldPositionStays the local
// values are kept, so the world pose follows the new parent.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  SceneObject& self = *owner_;
  SceneObject* newParent = parent ? parent->owner_ : nullptr;
  if (self.destroying_ || newParent == parent_) return;
  // Walks up from the new parent; meeting this object on the way would close a loop.
  for (SceneObject* above = newParent; above; above = above->transform_.parent_) {
    if (above == &self) {
      Log::Error("Cannot make " + self.name() + " a child of itself or of its own children");
      return;
    }
  }
  // Read before the links change, since world values depend on the old parent.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->transform_.children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &self));
    ++parent_->childrenStamp_;
  } else {
    self.scene_->RemoveRoot(self);
  }
  parent_ = newParent;
  if (newParent) {
    newParent->transform_.children_.push_back(&self);
    ++newParent->childrenStamp_;
    if (newParent->scene_ != self.scene_) self.SetSceneRecursive(newParent->scene_);
  } else {
    self.scene_->AddRoot(self);
  }
  Invalidate();
  if (worldPositionStays) {
    SetPositionAndRotation(worldPosition, worldRotation);
    const Vector3 parentScale = newParent ? newParent->transform_.lossyScale() : Vector3::one();
    // A world scale of 6 under a parent scale of 2 gives a local 3. A parent axis near zero keeps
    // the world value to avoid the division.
    auto ratio = [](float world, float parentAxis) { return std::fabs(parentAxis) < 1e-12f ? world : world / parentAxis; };
    SetLocalScale({ratio(worldScale.x, parentScale.x), ratio(worldScale.y, parentScale.y), ratio(worldScale.z, parentScale.z)});
  }
  // Done last, so callbacks see the finished links and pose.
  const bool want = self.activeSelf_ && (!newParent || newParent->activeInHierarchy_);
  if (want != self.activeInHierarchy_) self.PropagateActive(want);
}

// Throws std::out_of_range for a bad index; a negative one becomes a huge unsigned value.
Transform& Transform::GetChild(int index) const { return children_.at(static_cast<std::size_t>(index))->transform_; }

int Transform::GetSiblingIndex() const {
  const auto& siblings = parent_ ? parent_->transform_.children_ : owner_->scene_->roots_;
  auto found = std::find(siblings.begin(), siblings.end(), owner_);
  return static_cast<int>(found - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = parent_ ? parent_->transform_.children_ : owner_->scene_->roots_;
  auto found = std::find(siblings.begin(), siblings.end(), owner_);
  if (found == siblings.end()) return;
  siblings.erase(found);
  // The index counts positions among the remaining siblings. Of four, three remain, so index 9
  // becomes 3, the end.
  const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + clamped, owner_);
  if (parent_) ++parent_->childrenStamp_;
}

// Relies on the clamp to turn the large index into the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// An empty path returns this transform, and empty parts are skipped, so "a//b" equals "a/b". The
// first child with a matching name is followed, without going back to try a later namesake.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (SceneObject* child : at->children_) {
      if (child->name() == part) {
        next = &child->transform_;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

// CreationBatch

CreationBatch::CreationBatch() { ++Engine::Current().creationBatchDepth_; }

CreationBatch::~CreationBatch() {
  Engine& engine = Engine::Current();
  // Only the outermost batch releases the queue.
  if (--engine.creationBatchDepth_ > 0) return;
  // Awakes may add components of their own; those run at once, the batch being over.
  std::vector<Ref<Component>> queued = std::move(engine.awakeQueue_);
  engine.awakeQueue_.clear();
  for (auto& component : queued) {
    // An earlier awake may have destroyed a queued component, so each reference is tested just
    // before use.
    if (component) component->RunAwake();
  }
}

}  // namespace engine
