/*
 * Fills the scenario detail page from one Experience and keeps its play, download and delete
 * controls in step with the stored bundle. SetScenario is the way in: it sets the texts, reads the
 * bundle state from the preferences, builds the gallery and requests the author's logo. Later
 * changes come as events: progress reports from the bundle manager, button clicks and the hub's
 * page changes. The field `selected` ties these together, since bundles are looked up again from
 * it each time and late logo replies are checked against it. The gallery is emptied on leaving the
 * page, not on filling it.
 */
#include "phone/scenario/scenario_detail_ui.h"

#include "backend/database/firebase_database_orvovr.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/fields_copy.h"
#include "engine/services/preferences.h"
#include "foundation/image_manager.h"
#include "phone/framework/mobile_paginator_page.h"
#include "phone/framework/widgets.h"
#include "phone/hub/video_player_ui_manager.h"
#include "playback/asset_bundle_manager.h"
#include "playback/experience_loader.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using KestrionCommons::Utils::ImageManager;

void ScenarioDetailUI::Start() {
  OnClick(playVRButton, *this, [this] { OnPlayVR(); });
  OnClick(deleteButton, *this, [this] { OnDeletePressed(); });
  if (auto* hub = VideoPlayerUIManager::Instance()) hub->OnPageChanged.AddListener(this, &ScenarioDetailUI::OnPageChanged);
  // Once, here: listening again on every opening would run each report as often as the page was opened.
  if (auto* bundles = AssetBundleManager::Instance()) {
    bundles->progressCallback.AddListener(this, &ScenarioDetailUI::UpdateProgressBar);
  } else {
    engine::Log::Warning("No bundle manager: scenarios cannot be downloaded");
  }
}

// Matches mesh records to the scenario by scene name, the only link between them used here. The
// result is empty without a backend, a selection or a scene name, and callers take that as "no
// bundle", so their loops simply do nothing.
List<ScenarioDetailUI::Mesh3D> ScenarioDetailUI::Bundles() const {
  List<Mesh3D> found;
  auto* backend = FirebaseDatabaseOrvovr::Instance();
  if (backend == nullptr || !selected || !selected->SceneName) return found;
  for (const auto& mesh : backend->Mesh3D()) {
    if (mesh && mesh->title == selected->SceneName) found.push_back(mesh);
  }
  return found;
}

void ScenarioDetailUI::SetScenario(const std::shared_ptr<Experience>& experience) {
  selected = experience;
  if (!experience) return;
  SetText(title, experience->Title().value_or(""));
  SetText(description, experience->Description().value_or(""));
  // The default goes in first, so a scenario without a logo, or one whose request fails, does not
  // keep the previous author's picture.
  SetSprite(author, defaultAuthorThubmnail);
  SetShown(downloadMessage, false);
  ShowBundleState();
  FillGallery();
  auto* images = ImageManager::Instance();
  const std::string logo = experience->AuthorLogo();
  if (images != nullptr && !logo.empty()) {
    // The reply may come after the page is gone or shows another scenario. The callback therefore
    // holds a Ref and a weak_ptr, keeps neither object alive by itself, and sets the picture only
    // if this experience is still selected.
    engine::Ref<ScenarioDetailUI> self(*this);
    std::weak_ptr<Experience> shown = experience;
    images->GetImageFromUrl(
        logo,
        [self, shown](std::shared_ptr<engine::Sprite> picture) {
          if (ScenarioDetailUI* page = self.Get(); page != nullptr && page->selected == shown.lock()) {
            SetSprite(page->author, std::move(picture));
          }
        },
        [](const std::string&) {});
  }
}

void ScenarioDetailUI::ShowBundleState() {
  // Play is the label for an experience without any bundle, such as a web tour; the loop overrides
  // it when a record exists.
  SetText(playbtnText, kPlay);
  for (const auto& mesh : Bundles()) {
    // The bundle's URL is the preference key and 1 means stored. A missing key reads as 0, which
    // gives the Download label and hides Delete.
    const bool stored = engine::Preferences::GetInt(mesh->Url().value_or(""), 0) == 1;
    SetText(playbtnText, stored ? kPlay : kDownload);
    SetShown(deleteButton, stored);
  }
  const bool compatible = selected && selected->AppCompatible;
  // Must come after the loop: an experience not meant for this app shows the desktop text even
  // when its bundle is stored.
  if (!compatible) SetText(playbtnText, kDesktopOnly);
  SetInteractable(playVRButton, compatible);
}

// Adds one frame per address to whatever the container already holds, so ClearGallery has to run
// between two scenarios. It reads `selected` without a check; SetScenario has returned by then if
// it is null.
void ScenarioDetailUI::FillGallery() {
  const auto addresses = selected->ThumbnailgalleryUrl();
  engine::SceneObject* frameTemplate = ThumbnailTemplate.Get();
  engine::SceneObject* container = ThumbnailContainer.Get();
  if (!addresses || frameTemplate == nullptr || container == nullptr) return;
  // An experience without a thumbnail URL of its own gets the default picture in each frame,
  // whatever the request brings back.
  const bool noThumbnail = selected->ThumbnailUrl().value_or("").empty();
  for (const std::string& address : *addresses) {
    // Hiding the gallery and showing it again after the frame is added lets
    // HorizontalScrollSnap::OnEnable go back to page 0 with the new frame in place.
    SetShown(horizontalscrollsnap, false);
    engine::SceneObject& frame = engine::Instantiate(*frameTemplate, &container->transform());
    frame.SetActive(true);
    frame.transform().SetLocalPosition({0, 0, 0});
    frame.transform().SetLocalScale({1, 1, 1});
    const auto& children = frame.transform().children();
    // The template's first child must carry the Image; without it the Ref is empty and the frame
    // stays without a picture.
    engine::Ref<engine::Image> picture(children.empty() ? nullptr : children.front()->GetComponent<engine::Image>());
    if (auto* images = ImageManager::Instance()) {
      std::shared_ptr<engine::Sprite> fallback = defaultThubmnail;
      images->GetImageFromUrl(
          address,
          [picture, fallback, noThumbnail](std::shared_ptr<engine::Sprite> received) {
            SetSprite(picture, noThumbnail ? fallback : std::move(received));
          },
          [](const std::string&) {});
    }
    if (auto* snap = horizontalscrollsnap.Get()) {
      SetShown(snap->previousButton, addresses->size() > 1);
      SetShown(snap->nextButton, addresses->size() > 1);
    }
    SetShown(horizontalscrollsnap, true);
  }
}

void ScenarioDetailUI::ClearGallery() {
  if (engine::SceneObject* container = ThumbnailContainer.Get()) {
    // This walks the container's own child list, so it relies on Destroy marking the frames
    // instead of unlinking them at once.
    for (engine::SceneObject* frame : container->transform().children()) engine::Destroy(*frame);
  }
  SetShown(horizontalscrollsnap, false);
}

void ScenarioDetailUI::OnPlayVR() {
  OnPlayScenarioVR.Invoke(selected);
  if (auto* loader = ExperienceLoader::Instance()) {
    loader->OnPlayExperiencePressed(selected);
  } else {
    engine::Log::Error("No experience loader: the scenario cannot start");
  }
  if (selected) engine::Log::Info(selected->SceneName.value_or("") + selected->ScenarioId.value_or(""));
}

// Handles one report, where id is the bundle's URL. Between 0 and 1 the download runs, exactly 1
// means done and 2 means failed; a value of 0 matches no branch and changes nothing.
void ScenarioDetailUI::UpdateProgressBar(const std::string& id, float value) {
  // Reports of other bundles (one started from another scenario) say nothing about this one.
  const auto mine = Bundles();
  const bool ours = std::any_of(mine.begin(), mine.end(), [&](const auto& mesh) { return mesh->Url().value_or("") == id; });
  if (!ours) return;
  if (value > 0 && value < 1) {
    SetShown(downloadProgress, true);
    SetShown(downloadMessage, false);
  } else if (value == 1) {
    SetShown(downloadProgress, false);
    SetText(playbtnText, kPlay);
    SetShown(deleteButton, true);
  } else if (value == 2) {
    engine::Log::Info("Value note: error");
    SetShown(downloadProgress, false);
    SetText(downloadMessage, kDownloadFailed);
    SetShown(downloadMessage, true);
  }
}

void ScenarioDetailUI::OnDeletePressed() {
  SetShown(deleteButton, false);
  auto* bundles = AssetBundleManager::Instance();
  for (const auto& mesh : Bundles()) {
    engine::Log::Info("delete:" + mesh->title.value_or(""));
    engine::Preferences::DeleteKey(mesh->Url().value_or(""));
    // Has to follow DeleteKey, because it reads the same key again to arrive at Download and a
    // hidden Delete button.
    ShowBundleState();
    if (bundles != nullptr) bundles->StartRoutine(bundles->deleteassetbundle(mesh));
  }
}

// Any page other than the scenario detail empties the gallery. That includes null and pages that
// are not a MobilePaginatorPage, since the cast then gives null.
void ScenarioDetailUI::OnPageChanged(Ipage* page) {
  auto* shown = dynamic_cast<MobilePaginatorPage*>(page);
  if (shown != nullptr && shown->pageType == PanelType::ScenarioDetail) return;
  ClearGallery();
}

void ScenarioDetailUI::Fields(engine::FieldVisitor& v) {
  v.Field("defaultAuthorThubmnail", defaultAuthorThubmnail);
  v.Field("defaultThubmnail", defaultThubmnail);
  v.Field("author", author);
  v.Field("title", title);
  v.Field("description", description);
  v.Field("downloadProgress", downloadProgress);
  v.Field("downloadMessage", downloadMessage);
  v.Field("deleteButton", deleteButton);
  v.Field("playVRButton", playVRButton);
  v.Field("playbtnText", playbtnText);
  v.Field("ThumbnailTemplate", ThumbnailTemplate);
  v.Field("ThumbnailContainer", ThumbnailContainer);
  v.Field("horizontalscrollsnap", horizontalscrollsnap);
}

}  // namespace OrvoMobilePlayer::UI
