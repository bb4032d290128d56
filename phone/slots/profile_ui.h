// The profile screen's part the hub and the top bar use: its events, its sub-views and its openers.
// The screen itself comes with the account screens.
#pragma once

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"

namespace OrvoMobilePlayer::UI {

// Holds what other screens need before the full screen exists: static events they can subscribe to
// at any time, and an instance slot filled by Awake.
class ProfileUI : public engine::Component {
 public:
  static inline engine::Ref<ProfileUI> instance;
  // Null until a ProfileUI has woken, so callers must check the result.
  static ProfileUI* Instance() { return instance.Get(); }
  static constinit inline CustomEvent<> OnSignupProfilePressed;
  static constinit inline CustomEvent<> OnLoginProfilePressed;
  static constinit inline CustomEvent<> gotoUploadedfileGallery;
  static constinit inline CustomEvent<> gotoUploadcontentdetail;

  // Belongs to the instance, unlike the static events above: a listener first needs a non-null
  // Instance().
  CustomEvent<> UserUpdated;
  engine::Ref<engine::SceneObject> updateContainer;
  engine::Ref<engine::SceneObject> DeleteOptions;
  engine::Ref<engine::SceneObject> ProfilePictureOptionsContainer;
  engine::Ref<engine::Button> EditProfilePic;

  // The base only logs; a derived screen overrides it to do the opening.
  virtual void OpenProfile() { engine::Log::Info("OpenProfile"); }
  virtual void OpenEditProfileOrBackgroundImage() { engine::Log::Info("OpenEditProfileOrBackgroundImage"); }

  // An override in a derived class has to call this one too, or these four links stay unread.
  void Fields(engine::FieldVisitor& v) override {
    v.Field("updateContainer", updateContainer);
    v.Field("DeleteOptions", DeleteOptions);
    v.Field("ProfilePictureOptionsContainer", ProfilePictureOptionsContainer);
    v.Field("EditProfilePic", EditProfilePic);
  }

 protected:
  void Awake() override {
    // The first one to wake takes the slot; a second does not replace it while the reference
    // holds.
    if (!instance) instance = engine::Ref<ProfileUI>(this);
  }
};

}  // namespace OrvoMobilePlayer::UI
