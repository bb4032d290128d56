/*
 * Switches a page's content object on and off, and lends a confirm button to one action at a time.
 * ConfirmAction keeps the button and its listener id, so the listener can be removed later without
 * knowing the action.
 */
#include "headset/lobby/lobby_page.h"

#include "engine/data/fields.h"
#include "engine/ui/graphic.h"

namespace KestrionCommons::Lobby {

void LobbyPage::ShowPage() {
  if (auto* content = pageContent.Get()) content->SetActive(true);
}

void LobbyPage::HidePage() {
  if (auto* content = pageContent.Get()) content->SetActive(false);
}

void LobbyPage::Fields(engine::FieldVisitor& v) {
  v.Field("pageType", pageType);
  v.Field("pageContent", pageContent);
}

void ConfirmAction::Attach(engine::Button* button, engine::Object& owner, const std::string& label,
                           std::function<void()> action) {
  // Removes the listener of an earlier Attach first; otherwise one click would run both actions.
  Detach(false);
  if (button == nullptr) return;
  button_ = engine::Ref<engine::Button>(button);
  button->sceneObject().SetActive(true);
  for (engine::SceneObject* child : button->transform().children()) {
    if (child->name() != "Text") continue;
    if (auto* text = child->GetComponent<engine::TextGraphic>()) text->SetText(label);
  }
  id_ = button->onClick.AddListener(owner, std::move(action));
  attached_ = true;
}

void ConfirmAction::Detach(bool hide) {
  auto* button = button_.Get();
  // The flag makes a repeated Detach harmless: the id is used once per Attach.
  if (button && attached_) button->onClick.RemoveListener(id_);
  attached_ = false;
  if (button && hide) button->sceneObject().SetActive(false);
}

}  // namespace KestrionCommons::Lobby
