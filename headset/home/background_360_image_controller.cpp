/*
 * Shows a 360 picture on the home sphere and keeps the choice in the preferences. A picture chosen
 * in the menu arrives through OnBackgroundSelected, which shows it and saves its address, stereo
 * packing and rotation. At the next start, Start reads the address and sends the loaded picture
 * down the same path. SetTexture and the placeholder change the sphere without saving anything. An
 * empty saved address means that no background is chosen.
 */
#include "headset/home/background_360_image_controller.h"

#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/math/quaternion.h"
#include "engine/services/preferences.h"
#include "foundation/image_manager.h"

namespace KestrionCommons::_360VideoPlayer::Video::UI {

namespace {
// These keys name values already saved on devices; changing one loses the user's saved choice.
constexpr const char* kUrlKey = "localBackgroundUrl";
constexpr const char* kStereoKey = "stereoscopic";
constexpr const char* kRotationKey = "offsetrotation";
}  // namespace

std::string Background360ImageController::LocalBackgroundUrl() { return engine::Preferences::GetString(kUrlKey, ""); }
void Background360ImageController::SetLocalBackgroundUrl(const std::string& url) { engine::Preferences::SetString(kUrlKey, url); }
// Stored as an integer; 1 alone reads as stereo, so a missing value or any other number means
// mono.
bool Background360ImageController::LocalBackgroundStereoscopic() { return engine::Preferences::GetInt(kStereoKey, 0) == 1; }
void Background360ImageController::SetLocalBackgroundStereoscopic(bool stereo) {
  engine::Preferences::SetInt(kStereoKey, stereo ? 1 : 0);
}
float Background360ImageController::LocalBackgroundOffsetRotation() { return engine::Preferences::GetFloat(kRotationKey, 0); }
void Background360ImageController::SetLocalBackgroundOffsetRotation(float degrees) {
  engine::Preferences::SetFloat(kRotationKey, degrees);
}

void Background360ImageController::Start() {
  const std::string url = LocalBackgroundUrl();
  if (url.empty()) {
    ShowPlaceholder();
  } else if (auto* images = KestrionCommons::Utils::ImageManager::Instance()) {
    // The picture may arrive after this component is gone, so the callback holds a reference and
    // tests it.
    const engine::Ref<Background360ImageController> self(this);
    images->GetImageFromUrl(
        url,
        [self, url](KestrionCommons::Utils::ImageManager::TexturePtr texture) {
          if (auto* live = self.Get()) {
            // Packing and rotation are read when the picture arrives, while the address is the one
            // the load began with. Saving them again changes nothing if they are the same.
            live->OnBackgroundSelected(texture, LocalBackgroundStereoscopic(), url, LocalBackgroundOffsetRotation());
          }
        },
        [](std::string) {});
  }
  if (auto* menu = uiController.Get()) menu->BackgroundSelected.AddListener(this, &Background360ImageController::OnBackgroundSelected);
  if (auto* users = KestrionCommons::Controllers::UserController::Instance()) {
    users->OnLogoutEvent.AddListener(this, &Background360ImageController::OnLogout);
  }
}

// Leaves the preferences alone, so showing the placeholder does not by itself forget a saved
// choice.
void Background360ImageController::ShowPlaceholder() {
  currentTexture = placeHolderTexture;
  ApplyToMaterial(placeHolderTexture, DefaultStereoscopic);
}

// Saves the choice even when the sphere or its material is missing, since ApplyToMaterial then
// simply returns.
void Background360ImageController::OnBackgroundSelected(std::shared_ptr<engine::Texture> background, bool isStereoscopic,
                                                        const std::string& url, float offsetRotation) {
  engine::Log::Info(url);
  engine::Log::Info(std::string("Is stereoscopic: ") + (isStereoscopic ? "True" : "False"));
  currentTexture = background;
  ApplyToMaterial(background, isStereoscopic);
  SetLocalBackgroundStereoscopic(isStereoscopic);
  SetLocalBackgroundUrl(url);
  // Turns the sphere about the vertical axis only: 90 degrees is a quarter turn to the side, with
  // the horizon kept level.
  if (auto* s = sphere.Get()) s->transform().SetLocalRotation(engine::Quaternion::Euler(0, offsetRotation, 0));
  SetLocalBackgroundOffsetRotation(offsetRotation);
}

void Background360ImageController::ApplyToMaterial(std::shared_ptr<engine::Texture> tex, bool isStereoscopic) {
  auto* s = sphere.Get();
  auto material = s ? s->material() : nullptr;
  if (!material) return;
  // The previous picture is let go here; it is freed once no other holder (the picture cache, a
  // gallery tile) still uses it.
  material->SetMainTexture(std::move(tex));
  // The packing is written three times, as one keyword on, its opposite off and a float. They have
  // to change together, or both keywords could be enabled at once after a switch.
  material->EnableKeyword(isStereoscopic ? "STEREO_TOP_BOTTOM" : "STEREO_NONE");
  material->DisableKeyword(isStereoscopic ? "STEREO_NONE" : "STEREO_TOP_BOTTOM");
  material->SetFloat("Stereo Mode", isStereoscopic ? 1.0f : 0.0f);
  engine::Log::Info("Stereopacking " + std::to_string(static_cast<int>(material->GetFloat("Stereo Mode"))));
}

void Background360ImageController::SetTexture(std::shared_ptr<engine::Texture> tex, bool isStereoscopic) {
  currentTexture = tex;
  ApplyToMaterial(std::move(tex), isStereoscopic);
}

// Goes through SetTexture, so nothing is saved and the sphere's rotation stays as it is.
void Background360ImageController::ReloadSaved() {
  const std::string url = LocalBackgroundUrl();
  auto* images = KestrionCommons::Utils::ImageManager::Instance();
  if (url.empty() || images == nullptr) {
    ShowPlaceholder();
    return;
  }
  const engine::Ref<Background360ImageController> self(this);
  images->GetImageFromUrl(
      url,
      [self](KestrionCommons::Utils::ImageManager::TexturePtr texture) {
        if (auto* live = self.Get()) live->SetTexture(texture, LocalBackgroundStereoscopic());
      },
      [](std::string) {});
}

void Background360ImageController::OnLogout() {
  // Clearing the address is enough: the saved packing and rotation are not read while it is empty.
  SetLocalBackgroundUrl("");
  ShowPlaceholder();
}

void Background360ImageController::Fields(engine::FieldVisitor& v) {
  v.Field("uiController", uiController);
  v.Field("sphere", sphere);
  v.Field("placeHolderTexture", placeHolderTexture);
  v.Field("DefaultStereoscopic", DefaultStereoscopic);
}

}  // namespace KestrionCommons::_360VideoPlayer::Video::UI
