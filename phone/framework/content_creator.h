// Makes list items from a template under a container.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields_copy.h"

namespace OrvoMobilePlayer::UI {

class ContentCreator {
 public:
  // `amountToCreate` copies of the template under the parent, named prefix + position, each with the
  // component of type T it carries (an item without one is left out of the result). `made` sees each
  // such component with its position as soon as it exists, while the new item is still warm in memory.
  template <class T>
  static std::vector<T*> CreateContent(engine::SceneObject* parent, int amountToCreate, engine::SceneObject& contentTemplate,
                                       const std::string& namePrefix, bool destroyPrevious,
                                       const std::function<void(T&, int)>& made = {}) {
    if (destroyPrevious) {
      if (parent == nullptr) engine::Log::Info("Null parent ");
      DestroyPreviousInParent(parent);
    }
    std::vector<T*> created;
    if (parent == nullptr) return created;
    for (int i = 0; i < amountToCreate; ++i) {
      engine::SceneObject& item = engine::Instantiate(contentTemplate, &parent->transform());
      item.transform().SetParent(&parent->transform(), false);
      item.transform().SetLocalScale({1, 1, 1});
      item.SetName(namePrefix + std::to_string(i));
      item.SetActive(true);
      T* component = item.GetComponent<T>();
      if (component == nullptr) continue;
      created.push_back(component);
      if (made) made(*component, i);
    }
    engine::Log::Info("Load performed " + parent->name());
    return created;
  }

  // Destroys every child of the parent; the parent stays.
  static void DestroyPreviousInParent(engine::SceneObject* parent);
};

}  // namespace OrvoMobilePlayer::UI
