/*
 * Keeps the top bar in step with the current page and the signed-in user, and passes its presses
 * on as events. Start connects the buttons, the page hub, the login, the user controller and the
 * profile page. A page change then decides which buttons show and records the page type, which the
 * back button later consults to step back inside the profile before it asks for the previous page.
 * Hosting a sync session goes through a toggle whose state is read after a short delay.
 */
#include "phone/bars/top_bar_ui.h"

#include "backend/database/storage_urls.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "foundation/remote_task_status.h"
#include "phone/accounts/login_ui.h"
#include "phone/framework/mobile_paginator_page.h"
#include "phone/framework/widgets.h"
#include "phone/hub/video_player_ui_manager.h"
#include "phone/sync/sync_host_ui.h"
#include "synchost/rooms/sync_host_room_manager.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Controllers::UserController;

namespace {

// The page types that show the back button instead of the profile button.
constexpr std::uint32_t kBackPages = 0xF42E0;

// The page type's number picks a bit of the mask: for 9, shifting right by nine leaves an odd
// number, so back shows; for 8 it leaves an even one, so it does not. The range check comes first
// because shifting a 32-bit value by 32 or more is undefined. A new or renumbered page type needs
// the mask adjusted.
bool ShowsBack(PanelType p) {
  const auto bit = static_cast<std::uint32_t>(p);
  return bit < 32 && ((kBackPages >> bit) & 1u) != 0;
}

}  // namespace

// The static ShowBarBackground and ShowLogo reach the bar through this reference and do nothing
// while it is empty.
void TopBarUI::Awake() { instance = engine::Ref<TopBarUI>(this); }

void TopBarUI::Start() {
  // Has to be read before the UpdateUserName call at the end, which paints the label in the guest
  // colour when nobody is signed in.
  if (auto* label = username.Get()) userLoggedColor = label->color;
  SetShown(loader, false);
  KestrionCommons::Utils::RemoteTaskStatus::RemoteTaskStared.AddListener(this, &TopBarUI::OnFirebaseTaskStarted);
  KestrionCommons::Utils::RemoteTaskStatus::RemoteTaskEnded.AddListener(this, &TopBarUI::OnFirebaseTaskEnded);
  OnClick(Sort, *this, [] { OpenSortPage.Invoke(); });
  OnClick(Sort_categorygallery, *this, [] { OpenSortPage.Invoke(); });
  if (auto* t = startHostButtonCastActive.Get()) {
    t->onValueChanged.AddListener(*this, [this, t](bool) { StartRoutine(OnStartHostButtonChanged(t)); });
  }
  if (auto* hub = VideoPlayerUIManager::Instance()) {
    hub->OnPageChanged.AddListener(this, &TopBarUI::OnPageChanged);
  } else {
    engine::Log::Warning("The top bar found no page hub; it does not follow the pages");
  }
  ShowBarBackground(true);
  OnClick(Logo, *this, [] { OnRefreshDatabase.Invoke(); });
  // Going on as a guest sets the buttons directly, without waiting for a page change, and
  // refreshes the name and picture.
  LoginUI::OnSkipEvent.AddListener(*this, [this] {
    ShowProfileButton(true);
    ShowBack(false);
    UpdateUserName();
    UpdateProfilePicture();
  });
  OnClick(Profile, *this, [] { OnProfileClickEvent.Invoke(); });
  OnClick(usernamebutton, *this, [] { OnProfileClickEvent.Invoke(); });
  OnClick(BackBtn, *this, [this] { OnBackRule(); });
  if (auto* users = UserController::Instance()) {
    users->OnUserSignIn.AddListener(*this, [this](const std::shared_ptr<UserController::User>&) {
      UpdateUserName();
      UpdateProfilePicture();
    });
  }
  if (auto* p = ProfileUI::Instance()) p->UserUpdated.AddListener(this, &TopBarUI::UpdateUserName);
  StartRoutine(RegisterSyncHost());
  UpdateUserName();
}

// Registers at the end of the frame, so a room manager that is set up later in the same frame as
// this bar's Start is still found.
engine::Routine TopBarUI::RegisterSyncHost() {
  co_await engine::EndOfFrame();
  SyncHostUI::SyncHostButtonPressed.AddListener(this, &TopBarUI::OnSyncHostButtonPressed);
  using KestrionCommons::SyncHost::Managers::SyncHostRoomManager;
  if (auto* rooms = SyncHostRoomManager::Instance()) rooms->AlreadyCreatedHost.AddListener(this, &TopBarUI::OnAlreadyCreatedHost);
}

void TopBarUI::ShowBarBackground(bool show) {
  if (auto* bar = instance.Get()) {
    if (auto* background = bar->BarBackground.Get()) background->SetEnabled(show);
  }
}

void TopBarUI::ShowLogo(bool show) {
  if (auto* bar = instance.Get()) SetShown(bar->Logo, show);
}

void TopBarUI::ShowBack(bool show) { SetShown(BackBtn, show); }
void TopBarUI::ShowProfileButton(bool show) { SetShown(Profile, show); }
void TopBarUI::ShowTopBar(bool show) { SetShown(Bar, show); }

// Shows the first of user name, first name and email that is not empty; a missing value counts as
// empty. A user with no user name and the first name "Ana" appears as "Ana". The colour is set on
// both paths, as the label may still carry the other one from before.
void TopBarUI::UpdateUserName() {
  auto* label = username.Get();
  if (label == nullptr) return;
  auto* users = UserController::Instance();
  const auto user = users ? users->currentUser : nullptr;
  if (user) {
    std::string shown = user->UserName.value_or("");
    if (shown.empty()) shown = user->FirstName.value_or("");
    if (shown.empty()) shown = user->Email.value_or("");
    label->SetText(shown);
    label->color = userLoggedColor;
  } else {
    label->SetText("Guest");
    label->color = guestColor;
  }
}

void TopBarUI::UpdateProfilePicture() {
  auto* users = UserController::Instance();
  const auto mediaId = users ? users->checkforProfilePicture() : std::nullopt;
  // Without a picture id the image stays as it is.
  if (!mediaId) return;
  // If no URL can be made from the id, the one from an earlier call stays and is loaded again.
  if (const auto url = KestrionCommons::Firebase::Database::SizedUrl(mediaId)) profilepicurl = *url;
  if (profilepicurl.empty()) return;
  // The callback holds its own reference to the image and not to the bar, and checks it on
  // arrival, because the image may be gone by the time the picture has loaded.
  auto picture = Profilepic;
  LoadPicture(profilepicurl, picture, [picture] {
    if (auto* image = picture.Get()) image->overrideSprite = image->sprite;
  });
}

// Starts from a fixed state, with logo and background on and back and sync toggle off, and then
// adds what the page needs, so nothing is left over from the page before.
void TopBarUI::CheckLogosLogic(PanelType p) {
  ShowBarBackground(true);
  ShowLogo(true);
  ShowBack(false);
  SetShown(SyncHostToggle, false);
  if (ShowsBack(p)) {
    ShowBack(true);
  } else if (p == PanelType::SyncHost) {
    SetShown(SyncHostToggle, true);
  }
  const auto* back = BackBtn.Get();
  // Profile and back exclude each other; in a scene without a back button the profile button
  // shows. The button's own active flag is asked, so the answer does not depend on whether the bar
  // around it is hidden.
  ShowProfileButton(back == nullptr || !back->sceneObject().activeSelf());
}

// There are two sort buttons, one for the top galleries and one for the lists inside a category.
// The page types do not overlap, so at most one shows, and other pages hide both.
void TopBarUI::checkSortLogic(PanelType p) {
  SetShown(Sort, p == PanelType::CategoryVideoGallery || p == PanelType::ScenarioGallery);
  SetShown(Sort_categorygallery,
           p == PanelType::VideosInCategoryGallery || p == PanelType::EnvironmentsInCategoryGallery);
}

void TopBarUI::OnPageChanged(Ipage* page) {
  auto* phonePage = dynamic_cast<MobilePaginatorPage*>(page);
  // A page that is not a phone page leaves the buttons and the recorded type as they were.
  if (phonePage == nullptr) return;
  CheckLogosLogic(phonePage->pageType);
  checkSortLogic(phonePage->pageType);
  CurrentPanelType = phonePage->pageType;
}

void TopBarUI::onsortclicked() { OpenSortPage.Invoke(); }

// The profile page has panels of its own, so back closes these first and raises the event when
// none is open. On other pages the event is raised at once.
void TopBarUI::OnBackRule() {
  auto* p = profile.Get();
  if (CurrentPanelType == PanelType::Profile && p != nullptr) {
    if (IsShown(p->updateContainer) || IsShown(p->DeleteOptions)) {
      p->OpenProfile();
      return;
    }
    if (IsShown(p->ProfilePictureOptionsContainer)) {
      const auto* edit = p->EditProfilePic.Get();
      // The picture options can be reached from two places; whether the edit button is visible
      // tells which, and so whether back leads to the profile or to the editing panel.
      if (edit != nullptr && edit->sceneObject().activeInHierarchy()) {
        p->OpenProfile();
      } else {
        p->OpenEditProfileOrBackgroundImage();
      }
      return;
    }
  }
  OnBackClickEvent.Invoke();
}

void TopBarUI::OnFirebaseTaskStarted() { SetShown(loader, true); }
void TopBarUI::OnFirebaseTaskEnded() { SetShown(loader, false); }

void TopBarUI::OnSyncHostButtonPressed() {
  // Whether hosting really starts is left to OnStartHostButtonChanged, which listens to this
  // toggle.
  if (auto* t = startHostButtonCastActive.Get()) t->SetIsOn(true);
}

void TopBarUI::OnAlreadyCreatedHost() {
  if (auto* t = startHostButtonCastActive.Get()) t->SetIsOn(false);
  if (auto* t = startHostButtonCastInactive.Get()) t->SetIsOn(true);
}

// Acts on the toggle's state after the delay, not on the one that started the routine. If it goes
// on and off again within 0.05 s while not hosting, both routines find it off and raise nothing.
// The reference is made before the wait so that a toggle destroyed meanwhile is noticed.
engine::Routine TopBarUI::OnStartHostButtonChanged(engine::Toggle* t) {
  engine::Ref<engine::Toggle> toggle(t);
  co_await engine::Seconds(0.1f);
  if (!toggle) co_return;
  const bool isServer = KestrionCommons::SyncHost::Managers::SyncHostRoomManager::isServer;
  // Starts when neither hosting nor syncing, and stops only when hosting, so a toggle set to match
  // the present state raises no event.
  if (toggle->isOn() && !isServer && !SyncHostUI::syncing) {
    StartSyncPressed.Invoke();
  } else if (!toggle->isOn() && isServer) {
    StopSyncPressed.Invoke();
  }
}

// Lists what the scene supplies. The logged-in colour, the picture's URL and the current page type
// are found at run time and left out.
void TopBarUI::Fields(engine::FieldVisitor& v) {
  v.Field("Bar", Bar);
  v.Field("Profile", Profile);
  v.Field("usernamebutton", usernamebutton);
  v.Field("BackBtn", BackBtn);
  v.Field("Logo", Logo);
  v.Field("Sort", Sort);
  v.Field("Sort_categorygallery", Sort_categorygallery);
  v.Field("BarBackground", BarBackground);
  v.Field("startHostButtonCastActive", startHostButtonCastActive);
  v.Field("startHostButtonCastInactive", startHostButtonCastInactive);
  v.Field("loader", loader);
  v.Field("SyncHostToggle", SyncHostToggle);
  v.Field("username", username);
  v.Field("Profilepic", Profilepic);
  v.Field("guestColor", guestColor);
  v.Field("profile", profile);
  v.Operation("OnAboutClick", this, &TopBarUI::RaiseAbout);
}

}  // namespace OrvoMobilePlayer::UI
