// The phone's top bar: the user's name and picture, back or profile, the galleries' sort buttons,
// the sync-host switch on the sync page and the busy indicator.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "foundation/custom_event.h"
#include "phone/accounts/profile_ui.h"
#include "phone/framework/panel_type.h"
#include "playback/ui_kit/ipage.h"

namespace OrvoMobilePlayer::UI {

// Declares the bar as one scene component that other code can reach in two ways. Requests go out
// through static events, so a listener can subscribe without holding a bar, while page, task and
// host changes come in through the handlers. A static reference keeps the current object for
// callers of Instance. State that has to last between calls, such as the panel type and the
// picture's address, sits in the members.
class TopBarUI : public engine::Component {
 public:
  static inline engine::Ref<TopBarUI> instance;
  static TopBarUI* Instance() { return instance.Get(); }

  // constinit has these events initialised at compile time, so code that subscribes during another
  // file's static initialisation finds them ready.
  static constinit inline CustomEvent<> OnBackClickEvent;
  static constinit inline CustomEvent<> OnProfileClickEvent;
  static constinit inline CustomEvent<> OnAboutClickEvent;
  static constinit inline CustomEvent<> OnRefreshDatabase;
  static constinit inline CustomEvent<> OpenSortPage;
  static constinit inline CustomEvent<> StartSyncPressed;
  static constinit inline CustomEvent<> StopSyncPressed;

  engine::Ref<engine::SceneObject> Bar;
  engine::Ref<engine::Button> Profile;
  engine::Ref<engine::Button> usernamebutton;
  engine::Ref<engine::Button> BackBtn;
  engine::Ref<engine::Button> Logo;
  engine::Ref<engine::Button> Sort;
  engine::Ref<engine::Button> Sort_categorygallery;
  engine::Ref<engine::Image> BarBackground;
  engine::Ref<engine::Toggle> startHostButtonCastActive;
  engine::Ref<engine::Toggle> startHostButtonCastInactive;
  engine::Ref<engine::SceneObject> loader;
  engine::Ref<engine::SceneObject> SyncHostToggle;
  engine::Ref<engine::TextGraphic> username;
  engine::Ref<engine::Image> Profilepic;
  // Equal channels of 0.6 give an opaque grey, against the full white of userLoggedColor.
  engine::Color guestColor{0.6f, 0.6f, 0.6f, 1};
  engine::Color userLoggedColor = engine::Color::white();
  // Until something stores another value, the bar counts as being on the login panel.
  PanelType CurrentPanelType = PanelType::login;
  engine::Ref<ProfileUI> profile;
  std::string profilepicurl;

  // Static, so it has no bar of its own and cannot reach BarBackground without an object such as
  // instance.
  static void ShowBarBackground(bool show);
  static void ShowLogo(bool show);
  void ShowBack(bool show);
  void ShowProfileButton(bool show);
  void ShowTopBar(bool show);

  void UpdateUserName();
  void UpdateProfilePicture();
  void CheckLogosLogic(PanelType p);
  void checkSortLogic(PanelType p);
  void OnPageChanged(Ipage* page);
  void onsortclicked();
  // For a scene button: the about page.
  void RaiseAbout() { OnAboutClickEvent.Invoke(); }
  void OnFirebaseTaskStarted();
  void OnFirebaseTaskEnded();
  void OnSyncHostButtonPressed();
  void OnAlreadyCreatedHost();
  engine::Routine OnStartHostButtonChanged(engine::Toggle* t);
  engine::Routine RegisterSyncHost();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnBackRule();
};

}  // namespace OrvoMobilePlayer::UI
