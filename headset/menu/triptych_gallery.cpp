/*
 * Runs a row of tiles beside a detail area for whichever item type the template is given. Init
 * builds the tiles and selects the first; a tile press is narrowed to the item type, raised as
 * AudiovisualSelected and ends in InitSelected, which the concrete gallery supplies. Play passes
 * the current selection on through PlayAudiovisual once the internet check allows it. While a
 * popup is open the detail area is dimmed and its canvases stop taking the controller's input.
 */
#include "headset/menu/triptych_gallery.h"

#include "backend/model/experience.h"
#include "backend/model/image360.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "foundation/internet_controller.h"
#include "playback/ui_kit/popup_manager.h"

namespace OrvoVRPlayer::UI {

// The routine is started on the popup manager, so the popup does not depend on the calling gallery
// staying active. The log line is written even when there is no popup manager.
void ShowNoInternet(const std::string& logLine) {
  if (auto* popups = PopupManager::Instance()) {
    popups->StartRoutine(popups->AddStandardPopup("No internet", "Please connect to the internet to continue"));
  }
  engine::Log::Info(logLine);
}

template <class T>
void UITriptychGallery<T>::Start() {
  UITab::Start();
  // The gallery listens to its own event, so a tile press and an outside caller raising
  // AudiovisualSelected update the selection in the same way.
  AudiovisualSelected.AddListener(this, &UITriptychGallery::OnAudiovisualSelected);
  if (auto* play = playBtn.Get()) play->onClick.AddListener(*this, [this] { OnPlayPressed(); });
  if (auto* popups = PopupManager::Instance()) {
    popups->OpenPopup.AddListener(this, &UITriptychGallery::OnOpenPopup);
    popups->ClosePopup.AddListener(this, &UITriptychGallery::OnClosePopup);
  }
}

// Replaces the earlier tiles instead of adding to them. The first item is selected by a direct
// call, not through AudiovisualSelected, so other listeners of that event do not hear of this
// initial choice.
template <class T>
void UITriptychGallery<T>::Init(const std::vector<ItemPtr>& items) {
  DestroyContent();
  for (const auto& item : items) InstantiateAudioVisual(item);
  if (!items.empty()) OnAudiovisualSelected(items.front());
}

template <class T>
void UITriptychGallery<T>::OnAudioVisualPressed(AudioVisualPtr item) {
  // The tile base passes the common item type. An item of another type, or a null one, fails the
  // cast and is dropped here.
  if (auto typed = std::dynamic_pointer_cast<T>(item)) AudiovisualSelected.Invoke(typed);
}

template <class T>
void UITriptychGallery<T>::OnAudiovisualSelected(ItemPtr item) {
  currentSelected = item;
  InitSelected(item);
}

// Hiding destroys the tiles and showing does not rebuild them, so a page that is shown again needs
// another Init. The pages in this menu are therefore shown first and filled afterwards.
template <class T>
void UITriptychGallery<T>::Show(bool show) {
  if (!show && content.Get()) DestroyContent();
  if (auto* page = pageContainer.Get()) page->SetActive(show);
}

template <class T>
void UITriptychGallery<T>::OnPlayPressed() {
  if (!currentSelected) return;
  auto* probe = KestrionCommons::Utils::InternetController::Instance();
  // With no internet controller in the scene the check is skipped and Play goes ahead; the popup
  // appears just when a controller exists and answers no.
  if (probe == nullptr || probe->ActivityNeedAndHasInternet(true)) {
    PlayAudiovisual.Invoke(currentSelected);
    return;
  }
  ShowNoInternet("No internet Please connect to the internet to continue");
}

template <class T>
void UITriptychGallery<T>::OnOpenPopup() {
  if (auto* group = UIAudiovisualCanvasGroup.Get()) group->alpha = 0.3f;
  for (const auto& enabler : UIVrCanvasesEnablers) {
    if (auto* e = enabler.Get()) e->SetEnabled(false);
  }
}

// Undoes OnOpenPopup with fixed values: the alpha goes from 0.3 back to 1 and the enablers are
// switched on, whatever they were before the popup.
template <class T>
void UITriptychGallery<T>::OnClosePopup() {
  if (auto* group = UIAudiovisualCanvasGroup.Get()) group->alpha = 1;
  for (const auto& enabler : UIVrCanvasesEnablers) {
    if (auto* e = enabler.Get()) e->SetEnabled(true);
  }
}

// Missing texts become empty, so the previous item's title or description cannot remain. Views of
// "120" read "120 Plays". The default pictures go in as overrides for the same reason, until the
// concrete gallery sets the item's own.
template <class T>
void UITriptychGallery<T>::ShowDetail(const T& item) {
  if (auto* t = titleDetail.Get()) t->SetText(item.title.value_or(""));
  if (auto* t = description.Get()) t->SetText(item.description.value_or(""));
  if (auto* t = playViewsCount.Get()) t->SetText(item.views.value_or("") + " Plays");
  if (auto* image = thumbnail.Get()) image->overrideSprite = defaultThumb;
  if (auto* image = authorLogo.Get()) image->overrideSprite = authorDefaultLogo;
}

template <class T>
void UITriptychGallery<T>::Fields(engine::FieldVisitor& v) {
  UITab::Fields(v);
  v.Field("pageContainer", pageContainer);
  v.Field("backButton", backButton);
  v.Field("playBtn", playBtn);
  v.Field("thumbnail", thumbnail);
  v.Field("titleDetail", titleDetail);
  v.Field("description", description);
  v.Field("playViewsCount", playViewsCount);
  v.Field("authorLogo", authorLogo);
  v.Field("defaultThumb", defaultThumb);
  v.Field("authorDefaultLogo", authorDefaultLogo);
  v.Field("loader", loader);
  v.Field("UIAudiovisualCanvasGroup", UIAudiovisualCanvasGroup);
  v.Field("UIVrCanvasesEnablers", UIVrCanvasesEnablers);
}

// The template's bodies are in this source file, so other files can link just the types
// instantiated here. A gallery for a third item type needs its own line.
template class UITriptychGallery<KestrionCommons::Firebase::Model::Experience>;
template class UITriptychGallery<KestrionCommons::Firebase::Model::Image360>;

}  // namespace OrvoVRPlayer::UI
