/*
 * Fills the page with country buttons and turns a press into an event that carries the chosen
 * country. ShowPage adds buttons only for countries not yet in countriesLoaded, so the page can be
 * shown repeatedly without doubling them. Beginning a drag starts a routine that measures how long
 * it lasts, and OnCountryPressed uses that time to tell a tap from the end of a scroll. Start
 * connects the event to the lobby manager if there is one.
 */
#include "headset/lobby/lobby_country_selector.h"

#include <algorithm>

#include "backend/database/firebase_database_orvovr.h"
#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/data/fields_copy.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "headset/lobby/lobby_ui_manager.h"

namespace KestrionCommons::Lobby {

using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;

namespace {

// ShowPage writes the country's name into this label and OnCountryPressed reads it back for the
// lookup, so the label text is what links a button to its country.
engine::TextGraphic* ButtonText(engine::SceneObject& button) {
  for (auto* label : button.GetComponentsInChildren<engine::TextGraphic>(true)) {
    if (label->sceneObject().name() == "buttonText") return label;
  }
  return nullptr;
}

}  // namespace

void LobbyCountrySelector::Start() {
  if (auto* manager = LobbyUIManager::Instance()) {
    LobbyCountrySelectorSelected.AddListener(manager, &LobbyUIManager::OnCountrySelectedReceived);
  }
}

void LobbyCountrySelector::ShowPage() {
  LobbyPage::ShowPage();
  auto* client = FirebaseDatabaseOrvovr::Instance();
  auto* original = countryButtonTemplate.Get();
  auto* parent = content.Get();
  if (client == nullptr || original == nullptr || parent == nullptr) return;
  for (const auto& country : client->Countries()) {
    if (!country) continue;
    const bool known = std::any_of(countriesLoaded.begin(), countriesLoaded.end(), [&](const auto& loaded) {
      // The same country may come back as a different object, so equal code and name count as
      // known too. Two countries that share a name but not a code both get a button.
      return loaded == country || (loaded->Code == country->Code && loaded->Name == country->Name);
    });
    if (known) continue;
    engine::SceneObject& button = engine::Instantiate(*original, &parent->transform());
    button.SetActive(true);
    button.transform().SetLocalScale({1, 1, 1});
    button.transform().SetLocalPosition({0, 0, 0});
    if (auto* label = ButtonText(button)) label->SetText(country->Name.value_or(""));
    if (auto* click = button.GetComponent<engine::Button>()) {
      // The handler holds a reference instead of the raw pointer and checks it at the press, in
      // case the button is gone by then.
      engine::Ref<engine::SceneObject> ref(&button);
      click->onClick.AddListener(*this, [this, ref] {
        if (auto* live = ref.Get()) OnCountryPressed(*live);
      });
    }
    countriesLoaded.push_back(country);
  }
}

void LobbyCountrySelector::OnCountryPressed(engine::SceneObject& button) {
  // Only the drag that this very release ends can refuse the tap; an older long drag does not.
  const bool endsADrag = isDragging || dragEndFrame_ == engine::Time::frameCount();
  // A drag of 0.35 seconds that ends in this frame refuses the press, while one of 0.1 seconds, or
  // exactly 0.2, still counts as a tap.
  if (endsADrag && currentPressTime > PRESS_THRESHOLD) return;
  auto* client = FirebaseDatabaseOrvovr::Instance();
  auto* label = ButtonText(button);
  if (client == nullptr || label == nullptr) return;
  LobbyCountrySelectorSelected.Invoke(client->GetCountry(label->text()));
}

void LobbyCountrySelector::OnBeginDrag() {
  isDragging = true;
  // A routine from the previous drag may still be waiting for its frame to end. With isDragging
  // true again it would carry on, and both would add to the same time.
  if (countDragTimeRoutine.IsRunning()) StopRoutine(countDragTimeRoutine);
  countDragTimeRoutine = StartRoutine(CountDragTime());
}

void LobbyCountrySelector::OnEndDrag() {
  isDragging = false;
  // If the drag's end is reported before the press in the same frame, isDragging is already false,
  // and this frame number still ties the two together.
  dragEndFrame_ = engine::Time::frameCount();
}

engine::Routine LobbyCountrySelector::CountDragTime() {
  currentPressTime = 0;
  startPressTime = engine::Time::time();
  while (isDragging) {
    co_await engine::EndOfFrame();
    currentPressTime += engine::Time::deltaTime();
  }
}

void LobbyCountrySelector::Fields(engine::FieldVisitor& v) {
  LobbyPage::Fields(v);
  v.Field("countryButtonTemplate", countryButtonTemplate);
  v.Field("content", content);
  v.Operation("OnBeginDrag", this, &LobbyCountrySelector::OnBeginDrag);
  v.Operation("OnEndDrag", this, &LobbyCountrySelector::OnEndDrag);
}

}  // namespace KestrionCommons::Lobby
