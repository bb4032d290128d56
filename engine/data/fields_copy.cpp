#include "engine/data/fields_copy.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/copy_links.h"
#include "engine/data/fields_copy_tape.h"
#include "engine/data/fields_copy_ways.h"
#include "engine/data/type_registry.h"

namespace engine {

namespace {

struct Pair {
  Component* from;
  Component* to;
  const ComponentType* type;
};

void CopyTree(const SceneObject& from, SceneObject& to, TypeRegistry& registry, Remap& remap, std::vector<Pair>& pairs) {
  remap.emplace_back(&from, &to);
  to.tag = from.tag;
  to.layer = from.layer;
  to.transform().SetLocalPose(from.transform());
  to.Reserve(from.components().size(), from.transform().children().size());
  for (Component* component : from.components()) {
    const ComponentType* type = registry.FindComponent(typeid(*component));
    if (type == nullptr || type->add == nullptr) {
      Log::Error("Cannot copy " + component->ToString() + ": its type is not registered.");
      continue;
    }
    Component& copy = type->add(to);
    copy.SetEnabled(component->enabled());
    remap.emplace_back(component, &copy);
    pairs.push_back({component, &copy, type});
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
  CopyWays ways;
};

}  // namespace

SceneObject& Instantiate(SceneObject& original, Transform* parent) {
  SceneObject& copy = parent ? parent->sceneObject().CreateChild(original.name() + "(Clone)")
                             : SceneManager::GetActiveScene().CreateObject(original.name() + "(Clone)");
  copy.SetActive(false);  // nothing wakes before every value is in place
  // Taken for the copy's length: a copy made while this one wakes finds them gone and makes its own.
  Engine& engine = Engine::Current();
  CopyBuffers& buffers = engine.Extension<CopyBuffers>();
  CopyLists lists = std::exchange(buffers.lists, {});
  Remap& remap = lists.remap;
  remap.clear();
  lists.pairs.clear();
  CopyTree(original, copy, engine.Extension<TypeRegistry>(), remap, lists.pairs);
  std::sort(remap.begin(), remap.end(),
            [](const auto& a, const auto& b) { return std::less<const Object*>{}(a.first, b.first); });
  for (const Pair& p : lists.pairs) buffers.ways.Copy(*p.from, *p.to, *p.type, remap, lists.tape);
  copy.SetActive(original.activeSelf());
  buffers.lists = std::move(lists);
  return copy;
}

}  // namespace engine
