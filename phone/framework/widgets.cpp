/*
 * Each helper resolves its scene reference first and does nothing when that is empty, so a page
 * can leave parts unset and still call them. LoadPicture differs in that it finishes later, in a
 * callback from the shared picture cache.
 */
#include "phone/framework/widgets.h"

#include <utility>

#include "foundation/image_manager.h"

namespace OrvoMobilePlayer::UI {

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (auto* o = object.Get()) o->SetActive(shown);
}

// A missing object counts as hidden.
bool IsShown(const engine::Ref<engine::SceneObject>& object) {
  const auto* o = object.Get();
  return o != nullptr && o->activeInHierarchy();
}

void SetText(const engine::Ref<engine::TextGraphic>& label, std::string text) {
  if (auto* l = label.Get()) l->SetText(std::move(text));
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
  if (auto* b = button.Get()) b->SetInteractable(interactable);
}

void SetSprite(const engine::Ref<engine::Image>& image, std::shared_ptr<engine::Sprite> sprite) {
  if (auto* i = image.Get()) i->sprite = std::move(sprite);
}

void OnClick(const engine::Ref<engine::Button>& button, engine::Object& owner, std::function<void()> action) {
  if (auto* b = button.Get()) b->onClick.AddListener(owner, std::move(action));
}

void LoadPicture(std::optional<std::string> url, engine::Ref<engine::Image> image,
                 std::function<void()> shown, std::function<void(std::string)> failed) {
  auto* cache = KestrionCommons::Utils::ImageManager::Instance();
  // Neither `shown` nor `failed` is called on this path, so a caller must not wait for one of
  // them.
  if (cache == nullptr || !url || url->empty()) return;
  cache->GetImageFromUrl(
      std::move(*url),
      [image = std::move(image), shown = std::move(shown)](std::shared_ptr<engine::Sprite> sprite) {
        // The callback holds the reference and not a raw pointer, because the image can be
        // destroyed while the picture is on its way.
        if (auto* i = image.Get()) {
          i->sprite = std::move(sprite);
          i->color = engine::Color::white();  // the placeholder's tint is not the picture's
          if (shown) shown();
        }
      },
      std::move(failed));
}

}  // namespace OrvoMobilePlayer::UI
