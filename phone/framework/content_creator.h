// Makes list items from a template under a container.
#pragma once

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields_copy.h"

namespace OrvoMobilePlayer::UI {

class ContentCreator {
 public:
  // `amountToCreate` copies of the template under the parent, named prefix + position, each with the
  // component of type T it carries (an item without one is left out of the result).
  template <class T>
  static std::vector<T*> CreateContent(engine::SceneObject* parent, int amountToCreate, engine::SceneObject& contentTemplate,
                                       const std::string& namePrefix, bool destroyPrevious) {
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
      if (T* component = item.GetComponent<T>()) created.push_back(component);
    }
    engine::Log::Info("Load performed " + parent->name());
    return created;
  }

  // Destroys every child of the parent; the parent stays.
  static void DestroyPreviousInParent(engine::SceneObject* parent);
};

}  // namespace OrvoMobilePlayer::UI
