// Small null-safe steps on the scene references of the phone's pages.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace OrvoMobilePlayer::UI {

// Shows or hides the object (of the component).
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown);
template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
  if (T* c = component.Get()) c->sceneObject().SetActive(shown);
}
bool IsShown(const engine::Ref<engine::SceneObject>& object);

void SetText(const engine::Ref<engine::TextGraphic>& label, std::string text);
void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable);
void SetSprite(const engine::Ref<engine::Image>& image, std::shared_ptr<engine::Sprite> sprite);
// Binds the button's click to the action, owned by `owner`.
void OnClick(const engine::Ref<engine::Button>& button, engine::Object& owner, std::function<void()> action);

// Asks the picture cache for the picture of the address and shows it in `image` when it arrives and the
// image still exists; `shown` runs after that. Nothing without an address or a picture cache.
void LoadPicture(std::optional<std::string> url, engine::Ref<engine::Image> image,
                 std::function<void()> shown = {}, std::function<void(std::string)> failed = {});

}  // namespace OrvoMobilePlayer::UI
