/*
 * Builds a grid of tiles from a template, fills each with its item's title and picture, and turns
 * a click on it into an event that carries the item. The item list drives lookup and deselection,
 * so it is filled as tiles are made and emptied with the content. A routine times each drag, and
 * the click handler reads that time to tell a tap from the end of a drag. A tile's loading flag is
 * turned into button state once per frame.
 */
#include "headset/menu/ui_tab.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/data/fields_copy.h"
#include "foundation/image_manager.h"

namespace OrvoVRPlayer::UI {

// Looks the button up on first use and keeps it. A failed lookup is not stored, so a button added
// later is still found by the next call.
engine::Button* UIButton::Button() {
  if (!btn.Get()) {
    if (auto* found = GetComponent<engine::Button>()) btn = engine::Ref<engine::Button>(found);
  }
  return btn.Get();
}

void UIButton::ShowLoader() {
  IsLoading = true;
  if (auto* l = loader.Get()) l->SetActive(true);
}

void UIButton::HideLoader() {
  IsLoading = false;
  if (auto* l = loader.Get()) l->SetActive(false);
}

// Polling the flag means that a change made directly to the public IsLoading also takes effect,
// without a call to ShowLoader or HideLoader.
void UIButton::Update() {
  if (auto* b = Button()) b->SetInteractable(!IsLoading);
}

void UIButton::Fields(engine::FieldVisitor& v) {
  v.Field("IsLoading", IsLoading);
  v.Field("btn", btn);
  v.Field("idButton", idButton);
  v.Field("thumbnail", thumbnail);
  v.Field("loader", loader);
}

void UISelectableButton::ShowSelectedGraphic(bool state) {
  // Set for false as well as true, so an explicit deselection before Awake also counts as a
  // choice.
  chosen_ = true;
  if (auto* g = SelectedGraphic.Get()) g->SetActive(state);
}

void UISelectableButton::Fields(engine::FieldVisitor& v) {
  UIButton::Fields(v);
  v.Field("SelectedGraphic", SelectedGraphic);
}

void UITab::Start() { AudioVisualPressed.AddListener(this, &UITab::OnAudioVisualPressed); }

void UITab::OnBeginDrag() {
  isDragging = true;
  // A counter left over from the previous drag would add to the same currentPressTime and make the
  // time run double.
  if (countDragTimeRoutine.IsRunning()) StopRoutine(countDragTimeRoutine);
  countDragTimeRoutine = StartRoutine(CountDragTime());
}

void UITab::OnEndDrag() {
  isDragging = false;
  // A click handled later in this frame finds isDragging already false; the frame number still
  // ties it to this drag.
  dragEndFrame_ = engine::Time::frameCount();
}

engine::Routine UITab::CountDragTime() {
  currentPressTime = 0;
  startPressTime = engine::Time::time();
  while (isDragging) {
    // Time is added at the end of the frame, so a click handled during the frame sees the sum up
    // to the frame before.
    co_await engine::EndOfFrame();
    currentPressTime += engine::Time::deltaTime();
  }
}

void UITab::OnTileClicked(const AudioVisualPtr& item, engine::Ref<UISelectableButton> tile) {
  // Only the drag that this very release ends can refuse the tap; an older long drag does not.
  const bool endsADrag = isDragging || dragEndFrame_ == engine::Time::frameCount();
  // With the 0.2 s threshold, a drag timed at 0.35 s refuses the tap and one of 0.1 s lets it
  // through. currentPressTime keeps its value after a drag, which is why it counts only together
  // with endsADrag.
  if (endsADrag && currentPressTime > PRESS_THRESHOLD) return;
  AudioVisualPressed.Invoke(item);
  // Clears the old selection before the new one is shown; the other way round, the clicked tile
  // would lose its graphic too.
  DisableAllSelected();
  if (auto* t = tile.Get()) t->ShowSelectedGraphic(true);
}

// Returns null and makes nothing when the template, the content object or the item is absent.
engine::SceneObject* UITab::InstantiateAudioVisual(AudioVisualPtr item) {
  auto* original = audiovisualTemplate.Get();
  auto* parent = content.Get();
  if (original == nullptr || parent == nullptr || !item) return nullptr;
  engine::SceneObject& tileObject = engine::Instantiate(*original, &parent->transform());
  tileObject.SetActive(true);
  auto* tile = tileObject.GetComponent<UISelectableButton>();
  engine::Ref<UISelectableButton> tileRef(tile);
  if (tile && tile->Thumbnail()) {
    if (auto* images = KestrionCommons::Utils::ImageManager::Instance()) {
      images->GetImageFromUrl(
          item->ThumbnailUrl().value_or(""),
          [tileRef](KestrionCommons::Utils::ImageManager::SpritePtr sprite) {
            // The picture may arrive after the grid was emptied, so the callback holds a Ref and
            // stops if the tile is gone.
            auto* live = tileRef.Get();
            if (live == nullptr) return;
            if (auto* image = live->Thumbnail()) image->overrideSprite = sprite;
            live->HideLoader();
          },
          [](std::string) {});
    }
  }
  for (auto* label : tileObject.GetComponentsInChildren<engine::StyledText>(true)) {
    if (label->sceneObject().name() == TITLE) label->SetText(item->title.value_or(""));
  }
  tileObject.transform().SetLocalScale({1, 1, 1});
  tileObject.transform().SetLocalRotation({});
  tileObject.transform().SetLocalPosition({0, 0, 0});
  if (tile) {
    if (auto* b = tile->Button()) b->onClick.AddListener(*this, [this, item, tileRef] { OnTileClicked(item, tileRef); });
    if (!GetButtonInContent(item)) {
      tile->idButton = item->id.value_or("");
      buttonsInContent.emplace_back(item, tileRef);
    }
    // Tiles destroyed in this frame are still children until its end; only the living count.
    const auto& children = parent->transform().children();
    const auto living = std::count_if(children.begin(), children.end(),
                                      [](engine::SceneObject* c) { return !engine::IsMarkedForDestroy(*c); });
    // The new tile is already among the children, so 1 means it stands alone and starts selected.
    // Three old tiles marked for destruction plus this one give four children but one living.
    if (living == 1) tile->ShowSelectedGraphic(true);
  }
  // The event is static, so its listeners hear of new tiles from all tabs, not just this one.
  ContentInstantiated.Invoke(&tileObject);
  return &tileObject;
}

UISelectableButton* UITab::GetButtonInContent(const AudioVisualPtr& item) const {
  for (const auto& [key, tile] : buttonsInContent) {
    // Compares the shared pointers, not the ids: two item objects with the same id are different
    // keys.
    if (key == item) return tile.Get();
  }
  return nullptr;
}

std::vector<AudioVisualPtr> UITab::GetAudioVisuals() const {
  std::vector<AudioVisualPtr> items;
  for (const auto& entry : buttonsInContent) items.push_back(entry.first);
  return items;
}

void UITab::DestroyContent() {
  if (auto* parent = content.Get()) {
    // Destroy leaves the child in the list until the frame ends, so the loop can walk the list
    // while marking.
    for (engine::SceneObject* child : parent->transform().children()) engine::Destroy(*child);
  }
  buttonsInContent.clear();
}

void UITab::SetLayout() {
  auto* config = contentGridLayoutControl.Get();
  auto* grid = layout.Get();
  if (config && grid) grid->SetGridCell(config->GridCellSizeX(), config->GridCellSizeY());
}

void UITab::DisableAllSelected() {
  for (const auto& entry : buttonsInContent) {
    if (auto* tile = entry.second.Get()) tile->HideSelectedGraphic();
  }
}

void UITab::Fields(engine::FieldVisitor& v) {
  v.Field("content", content);
  v.Field("layout", layout);
  v.Field("contentGridLayoutControl", contentGridLayoutControl);
  v.Field("audiovisualTemplate", audiovisualTemplate);
  v.Operation("OnBeginDrag", this, &UITab::OnBeginDrag);
  v.Operation("OnEndDrag", this, &UITab::OnEndDrag);
}

}  // namespace OrvoVRPlayer::UI
