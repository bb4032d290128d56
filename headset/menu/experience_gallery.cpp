/*
 * Fills the details of the chosen experience and keeps its play and delete buttons in step with
 * what is stored on the device. InitSelected first resets the play label, then reads the bundle
 * state, and asks last for the pictures, which arrive later. A preference keyed by the bundle's
 * URL says whether it is stored, 1 for yes; the labels follow it and deleting sets it to 0. Along
 * the way the static TDOActivityScenes fields are filled from the current choice, for use outside
 * the gallery.
 */
#include "headset/menu/experience_gallery.h"

#include "backend/database/firebase_database_orvovr.h"
#include "backend/user/user_controller.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/services/preferences.h"
#include "foundation/image_manager.h"
#include "playback/asset_bundle_manager.h"
#include "playback/tdo_activity_scenes.h"

namespace OrvoVRPlayer::UI {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using KestrionCommons::Utils::ImageManager;
using KestrionCommons::Firebase::Model::Experience;

namespace {

// The scene bundles that hold the experience's scene, in catalogue order.
std::vector<std::shared_ptr<KestrionCommons::Firebase::Model::Mesh3D>> BundlesOf(const Experience& experience) {
  std::vector<std::shared_ptr<KestrionCommons::Firebase::Model::Mesh3D>> found;
  auto* client = FirebaseDatabaseOrvovr::Instance();
  // Two empty optionals compare equal, so without the SceneName check an experience that names no
  // scene would match every mesh that has no title.
  if (client == nullptr || !experience.SceneName) return found;
  for (const auto& mesh : client->Mesh3D()) {
    if (mesh && mesh->title == experience.SceneName) found.push_back(mesh);
  }
  return found;
}

void SetLabel(const engine::Ref<engine::TextGraphic>& label, const std::string& text) {
  if (auto* l = label.Get()) l->SetText(text);
}

}  // namespace

void UIExperienceGallery::InitSelected(ItemPtr experience) {
  if (!experience) return;
  SetLabel(experienceTitleCenter, experience->title.value_or(""));
  ShowDetail(*experience);
  // ShowBundleState stops at a label other than "Play", so a "Download" left by the previous
  // choice has to be cleared first.
  SetLabel(playbtnText, "Play");
  ShowBundleState(*experience);
  OrvoVRPlayer::TDOActivityScenes::title = experience->title.value_or("");
  OrvoVRPlayer::TDOActivityScenes::description = experience->description.value_or("");
  ShowProgress(*experience);
  ShowPictures(experience);
}

void UIExperienceGallery::ShowBundleState(const Experience& experience) {
  const auto bundles = BundlesOf(experience);
  auto* label = playbtnText.Get();
  for (const auto& mesh : bundles) {
    // With a label in place, one bundle that is not stored settles the matter: for flags 1, 0, 1
    // the first shows the delete button, the second hides it and writes "Download", and the third
    // is not looked at. "Play" therefore remains only when no bundle is lacking.
    if (label && label->text() != "Play") break;
    const bool stored = engine::Preferences::GetInt(mesh->Url().value_or(""), 0) == 1;
    if (auto* del = deleteButton.Get()) del->sceneObject().SetActive(stored);
    if (!stored) SetLabel(playbtnText, "Download");
  }
  if (bundles.empty() || listening_) return;
  // One subscription for the gallery's life, so a press deletes once however often items were chosen.
  listening_ = true;
  if (auto* bundlesManager = AssetBundleManager::Instance()) {
    bundlesManager->progressCallback.AddListener(this, &UIExperienceGallery::UpdateProgressBar);
  }
  if (auto* del = deleteButton.Get()) del->onClick.AddListener(*this, [this] { OnDeletePressed(); });
}

void UIExperienceGallery::ShowProgress(const Experience& experience) {
  auto* users = UserController::Instance();
  auto user = users ? users->GetUser() : nullptr;
  if (!user) return;
  OrvoVRPlayer::TDOActivityScenes::username = user->UserName.value_or("");
  // Emptied first, so a user with no record for this scenario does not see the previous
  // experience's bar.
  if (auto* fill = experienceProgress.Get()) fill->SetFillAmount(0);
  // Records are kept per application and scenario: product "Demo" and scenario "s1" give the key
  // "Demo_s1".
  const std::string key = engine::Application::productName() + "_" + experience.ScenarioId.value_or("");
  auto record = users->GetScenario(key);
  if (!record) return;
  if (auto* fill = experienceProgress.Get()) fill->SetFillAmount(record->Progress);
  SetLabel(progressText, "Progress");
  // A record with no quests keeps the plain "Progress"; 2 done out of 5 gives "Progress 2/5".
  if (record->TotalQuests > 0) {
    SetLabel(progressText,
             "Progress " + std::to_string(record->QuestsCompleted) + "/" + std::to_string(record->TotalQuests));
  }
}

void UIExperienceGallery::ShowPictures(const ItemPtr& experience) {
  auto* images = ImageManager::Instance();
  if (images == nullptr) return;
  if (auto* image = thumbnail.Get()) image->sprite = defaultThumb;
  engine::Ref<UIExperienceGallery> self(this);
  // A picture that arrives after another experience was chosen belongs to nothing shown any more.
  auto stillChosen = [self, experience] {
    // The gallery may be gone by then, and the choice is compared by pointer, not by title.
    auto* live = self.Get();
    return live && live->currentSelected == experience ? live : nullptr;
  };
  if (const std::string logo = experience->AuthorLogo(); !logo.empty()) {
    images->GetImageFromUrl(
        logo,
        [stillChosen](ImageManager::SpritePtr sprite) {
          auto* live = stillChosen();
          if (live == nullptr || !sprite) return;
          if (auto* image = live->authorLogo.Get()) image->overrideSprite = sprite;
          OrvoVRPlayer::TDOActivityScenes::author = sprite->texture();
        },
        [](std::string) {});
  }
  if (const std::string thumb = experience->ThumbnailUrl().value_or(""); !thumb.empty()) {
    images->GetImageFromUrl(
        thumb,
        [stillChosen](ImageManager::SpritePtr sprite) {
          auto* live = stillChosen();
          if (live == nullptr || !sprite) return;
          if (auto* image = live->thumbnail.Get()) image->overrideSprite = sprite;
          OrvoVRPlayer::TDOActivityScenes::thumbnail = sprite->texture();
          if (auto* l = live->loader.Get()) l->SetActive(false);
        },
        [](std::string) {});
  }
}

void UIExperienceGallery::UpdateProgressBar(std::string /*id*/, float value) {
  engine::Log::Info("Value note: download");
  // Strictly between 0 and 1 a download is under way, exactly 1 is done and 2 reports an error; 0
  // matches no branch.
  if (value > 0 && value < 1) {
    if (auto* d = downloadProgress.Get()) d->SetActive(true);
  } else if (value == 1) {
    engine::Log::Info("Value note: downloaded");
    if (auto* d = downloadProgress.Get()) d->SetActive(false);
    SetLabel(playbtnText, "Play");
    if (auto* del = deleteButton.Get()) del->sceneObject().SetActive(true);
  } else if (value == 2) {
    engine::Log::Info("Value note: error");
  }
}

void UIExperienceGallery::OnDeletePressed() {
  if (!currentSelected) return;
  auto* bundlesManager = AssetBundleManager::Instance();
  for (const auto& mesh : BundlesOf(*currentSelected)) {
    engine::Log::Info("delete:" + mesh->title.value_or(""));
    const std::string url = mesh->Url().value_or("");
    // The flag is cleared before InitSelected reads it again below, so the label turns to
    // "Download" without waiting for the delete routine's result.
    engine::Preferences::DeleteKey(url);
    engine::Preferences::SetInt(url, 0);
    if (bundlesManager) bundlesManager->StartRoutine(bundlesManager->deleteassetbundle(mesh));
  }
  InitSelected(currentSelected);
}

void UIExperienceGallery::Fields(engine::FieldVisitor& v) {
  UITriptychGallery::Fields(v);
  v.Field("experienceTitleCenter", experienceTitleCenter);
  v.Field("progressText", progressText);
  v.Field("experienceProgress", experienceProgress);
  v.Field("downloadProgress", downloadProgress);
  v.Field("playbtnText", playbtnText);
  v.Field("deleteButton", deleteButton);
}

}  // namespace OrvoVRPlayer::UI
