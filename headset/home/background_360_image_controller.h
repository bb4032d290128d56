// The home sphere around the headset menu: shows the saved 360 background (or a placeholder), applies
// a newly chosen one with its stereo packing and rotation, keeps the choice across restarts and drops
// it on sign-out.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/world/mesh_renderer.h"
#include "engine/services/texture.h"
#include "headset/menu/ui_controller.h"

namespace KestrionCommons::_360VideoPlayer::Video::UI {

class Background360ImageController : public engine::Component {
 public:
  engine::Ref<OrvoVRPlayer::UI::UIController> uiController;
  engine::Ref<engine::MeshRenderer> sphere;
  std::shared_ptr<engine::Texture> placeHolderTexture;
  std::shared_ptr<engine::Texture> currentTexture;
  bool DefaultStereoscopic = false;

  static std::string LocalBackgroundUrl();
  static void SetLocalBackgroundUrl(const std::string& url);
  static bool LocalBackgroundStereoscopic();
  static void SetLocalBackgroundStereoscopic(bool stereo);
  static float LocalBackgroundOffsetRotation();
  static void SetLocalBackgroundOffsetRotation(float degrees);
  const std::shared_ptr<engine::Texture>& BackgroundTexture() const { return currentTexture; }
  OrvoVRPlayer::UI::UIController* UIController() const { return uiController.Get(); }

  void OnBackgroundSelected(std::shared_ptr<engine::Texture> background, bool isStereoscopic, const std::string& url,
                            float offsetRotation);
  void ApplyToMaterial(std::shared_ptr<engine::Texture> tex, bool isStereoscopic);
  void SetTexture(std::shared_ptr<engine::Texture> tex, bool isStereoscopic);
  // Shows the saved background again (the placeholder when none is saved).
  void ReloadSaved();
  void OnLogout();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void ShowPlaceholder();
};

}  // namespace KestrionCommons::_360VideoPlayer::Video::UI
