/*
 * Fills the profile page from the signed-in user, takes edits back into that user, and puts logout
 * and deletion behind a confirm dialog. Start wires the buttons and events. OpenProfile is the way
 * back to the read view from the page switch, a save or the back button, and it refills the
 * widgets through UpdateUserEntries. That refill also records which profession and country were
 * shown, and SaveUserData compares against these so that it writes only real choices. The exit
 * buttons leave their choice in IsLoggingOut and deleteAccountData, which OnConfirm reads once the
 * user has answered.
 */
#include "phone/accounts/profile_ui.h"

#include <algorithm>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/fields_copy.h"
#include "engine/ui/layout.h"
#include "foundation/scene_component_extensions.h"
#include "phone/bars/top_bar_ui.h"
#include "phone/framework/widgets.h"
#include "phone/upload/upload_content.h"
#include "playback/ui_kit/activity_entry.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using KestrionCommons::Utils::Extensions::SceneComponentExtensions;

namespace {

// Null means either that there is no user controller or that nobody is signed in; callers treat
// both as signed out.
std::shared_ptr<UserController::User> SignedInUser() {
  auto* users = UserController::Instance();
  return users ? users->GetUser() : nullptr;
}

// Keeps the edit box and the read-only label on the same value. A missing value blanks both, so
// nothing from an earlier fill stays visible.
void FillField(const engine::Ref<engine::InputField>& field, const engine::Ref<engine::TextGraphic>& label,
               const std::optional<std::string>& value) {
  if (auto* f = field.Get()) f->SetText(value.value_or(""));
  SetText(label, value.value_or(""));
}

// Gives an empty string when the dropdown is missing or its index lies outside the options, for
// example index 1 while the list is still empty. Callers read the empty string as "nothing
// chosen".
std::string SelectedText(const engine::Ref<engine::Dropdown>& dropdown) {
  const auto* d = dropdown.Get();
  if (d == nullptr || d->value() < 0 || d->value() >= static_cast<int>(d->options.size())) return {};
  return d->options[static_cast<std::size_t>(d->value())].text;
}

// An empty box leaves the stored value alone, so clearing a name in the edit view does not erase
// it from the user.
void ReplaceWhenTyped(const engine::Ref<engine::InputField>& field, std::optional<std::string>& value) {
  if (const auto* f = field.Get(); f != nullptr && !f->text().empty()) value = f->text();
}

}  // namespace

void ProfileUI::Awake() { SceneComponentExtensions::Singleton(*this, instance, true); }

void ProfileUI::OnDestroy() { SceneComponentExtensions::SingletonDestroy(*this, instance); }

void ProfileUI::Start() {
  // The frame colour is remembered first, before a picture is loaded further down.
  if (const auto* picture = Profilepic.Get()) placeholder_ = picture->color;
  FirebaseDatabaseOrvovr::uploadProfilemedia.AddListener(this, &ProfileUI::uploadedProfileImagedata);
  OnClick(EditProfilePic, *this, [this] { OnProfilepictureEdit = true; });
  OnClick(EditBackgroundPic, *this, [this] { OnCoverpictureEdit = true; });
  if (auto user = SignedInUser(); user && user->ProfilePicture && !user->ProfilePicture->empty()) {
    loadProfilePicture();
    loadBackgroundPicture();
  }
  FillProfessions();
  // The text of this field is set from the profession dropdown by Updateprofession.
  if (auto* field = CompanyOrSchoolField.Get()) field->DeactivateInputField();

  // These three buttons share one handler that asks about local data only. Both flags are set
  // before SetConfirmDialog, because the dialog text depends on deleteAccountData and OnConfirm
  // later acts on both.
  for (const auto* button : {&Deletedata, &ClearButton, &ClearButton2}) {
    OnClick(*button, *this, [this] {
      IsLoggingOut = false;
      deleteAccountData = false;
      SetConfirmDialog(false);
    });
  }
  OnClick(DeleteDataandAccount, *this, [this] {
    IsLoggingOut = false;
    deleteAccountData = true;
    SetConfirmDialog(false);
  });
  // deleteAccountData may still be true from an earlier deletion prompt. That has no effect here,
  // since the dialog text and OnConfirm both test for logout first.
  OnClick(LogoutButton, *this, [this] {
    IsLoggingOut = true;
    SetConfirmDialog(true);
  });
  OnClick(BackButton, *this, [this] { OnBackClick(); });
  OnClick(AccessCameraBtn, *this, [this] {
    // The capture routine is started on the camera component, not on this page.
    if (auto* camera = accesscamera.Get()) camera->StartRoutine(camera->CaptureImage());
  });
  OnClick(AccessGalleryBtn, *this, [this] {
    if (auto* picker = gallery.Get()) picker->PickImage();
  });
  OnClick(ChangeProfileOrBackgroundPic, *this, [this] { SetShown(ProfilePictureOptionsContainer, true); });
  OnClick(RemoveProfilePictureBtn, *this, [this] { removeprofilepic(); });
  OnClick(myuploadgallery, *this, [] { gotoUploadedfileGallery.Invoke(); });
  OnClick(gotoupload, *this, [] {
    // An upload still running shows its progress instead of a new form.
    if (auto* upload = UploadContent::instance.Get(); upload && upload->uploadrunning) {
      if (auto* panel = upload->uploadingpanel.Get()) panel->SetActive(true);
      // Returns even when the panel reference is empty, so the detail form is not opened from here
      // while an upload runs.
      return;
    }
    gotoUploadcontentdetail.Invoke();
  });
  OnClick(UpdateUserDataButton, *this, [this] { SaveUserData(); });
  OnClick(showUpdateButton, *this, [this] {
    SetShown(updateContainer, true);
    SetShown(showContainer, false);
    SetShown(ProfileBottonsContainer, false);
  });
  OnClick(signUpButton, *this, [] { OnSignupProfilePressed.Invoke(); });
  OnClick(LoginUpButton, *this, [] { OnLoginProfilePressed.Invoke(); });
  OnClick(ResetPassButton, *this, [this] { SendResetMail(); });
  // Activities announced by the user controller become rows through this listener. Without a
  // controller at this point nothing is subscribed.
  if (auto* users = UserController::Instance()) users->ActivityReceived.AddListener(this, &ProfileUI::AddActivity);
  TopBarUI::OnProfileClickEvent.AddListener(*this, [this] { SetShown(emailSentTxt, false); });
  // The address is display only: SaveUserData does not read it back, and SendResetMail uses it as
  // the target of the reset mail.
  if (auto* email = EmailField.Get()) email->SetInteractable(false);
}

// Resets the page to its read view whatever was open before, clearing the mail notice and the
// picture error. The entries are refilled on each call, so unsaved text in the edit boxes is
// replaced by the stored values when a user is signed in.
void ProfileUI::OpenProfile() {
  SetShown(updateContainer, false);
  SetShown(ProfileBottonsContainer, true);
  SetShown(showContainer, true);
  SetShown(emailSentTxt, false);
  SetText(pictureErrorText, "");
  UpdateUserEntries();
  if (auto user = SignedInUser()) {
    if (auto* users = UserController::Instance()) users->GetUserActivityLog();
    SetShown(ProfilePictureOptionsContainer, false);
    SetShown(DeleteOptions, false);
    if (user->ProfilePicture && !user->ProfilePicture->empty()) {
      loadProfilePicture();
      loadBackgroundPicture();
    }
  } else {
    SetShown(NoUserPanel, true);
  }
  StartRoutine(delaylayout());
}

// Waits 0.2 seconds before adjusting the layout group. The container is looked up after the wait,
// so a reference that has become empty in the meantime is simply skipped.
engine::Routine ProfileUI::delaylayout() {
  co_await engine::Seconds(0.2f);
  if (auto* shown = showContainer.Get()) {
    if (auto* layout = shown->GetComponent<engine::VerticalLayoutGroup>()) {
      layout->padding.bottom = 220;
      layout->childAlignment = engine::TextAnchor::UpperLeft;
    }
  }
}

// First step of changing a picture: the user picks which of the two to change, and the source and
// remove buttons stay hidden. OpenPictureEditOption is the exact reverse, so a button added to one
// has to be added to the other.
void ProfileUI::OpenEditProfileOrBackgroundImage() {
  SetShown(RemoveProfilePictureBtn, false);
  SetShown(AccessCameraBtn, false);
  SetShown(AccessGalleryBtn, false);
  SetShown(EditProfilePic, true);
  SetShown(EditBackgroundPic, true);
}

void ProfileUI::OpenPictureEditOption() {
  SetShown(RemoveProfilePictureBtn, true);
  SetShown(AccessCameraBtn, true);
  SetShown(AccessGalleryBtn, true);
  SetShown(EditProfilePic, false);
  SetShown(EditBackgroundPic, false);
}

void ProfileUI::UpdateDropDownText() { SetText(countrySelected, SelectedText(DropDownCountries)); }

// Copies the user into both the edit boxes and the labels. The order matters: the dropdowns need
// their options before an index is selected, and the shown values are recorded last. When signed
// out, it only shows NoUserPanel and disables the reset button.
void ProfileUI::UpdateUserEntries() {
  auto user = SignedInUser();
  if (user) {
    SetShown(NoUserPanel, false);
    FillField(userNameField, userNickText, user->UserName);
    FillField(userFirstNameField, firstNameText, user->FirstName);
    FillField(userLastNameField, lastNameText, user->LastName);

    FillProfessions();
    engine::Log::Info(professionlist.empty() ? std::string() : professionlist.back());
    const std::string company = user->CompanyOrSchool.value_or("");
    auto known = std::find(professionlist.begin(), professionlist.end(), company);
    // A company or school outside the list falls back to the last entry. With the default list,
    // "Farmer" is not found, so index 5, "Other", is shown while the user keeps "Farmer". An empty
    // list leaves the iterator at the end and the block below is skipped.
    if (known == professionlist.end() && !professionlist.empty()) known = professionlist.end() - 1;
    if (known != professionlist.end()) {
      if (auto* field = CompanyOrSchoolField.Get()) field->SetText(*known);
      SetText(CompanyOrSchool, *known);
      if (auto* dropdown = DropDownprofession.Get()) {
        // Selecting without notification keeps this refill from looking like a choice made by the
        // user.
        dropdown->SetValueWithoutNotify(static_cast<int>(known - professionlist.begin()));
      }
    }
    Updateprofession();
    // Read after Updateprofession has copied the dropdown text into the field. Taken earlier, it
    // could differ from what the field finally shows, and SaveUserData would take that difference
    // for a user's choice.
    shownProfession_ = CompanyOrSchoolField ? CompanyOrSchoolField->text() : std::string();

    FillField(EmailField, emailText, user->Email);
    auto* client = FirebaseDatabaseOrvovr::Instance();
    auto* countries = DropDownCountries.Get();
    // The country list is filled once, on the first refill that finds the client with countries
    // loaded. Until then the dropdown stays empty and SaveUserData leaves the country alone.
    if (countries != nullptr && countries->options.empty() && client != nullptr && !client->Countries().empty()) {
      std::vector<std::string> names;
      for (const auto& country : client->Countries()) {
        // Null entries are dropped, so a dropdown index need not equal the index in Countries().
        // That is why the stored country is searched by name below.
        if (country) names.push_back(country->Name.value_or(""));
      }
      countries->AddOptions(names);
      countries->SetValueWithoutNotify(1);
    }
    // The user stores a country code while the dropdown lists names, so the code is turned into a
    // name first. If no option matches, the selection and LocationText stay as they were.
    if (const std::string code = user->Country.value_or(""); !code.empty() && client != nullptr && countries != nullptr) {
      if (auto country = client->GetCountry(code)) {
        const std::string name = country->Name.value_or("");
        for (std::size_t i = 0; i < countries->options.size(); ++i) {
          if (countries->options[i].text != name) continue;
          countries->SetValueWithoutNotify(static_cast<int>(i));
          SetText(LocationText, name);
          break;
        }
      }
    }
    // Recorded after the search above, so it holds the text really on display, even when that is
    // only the preselected entry and not the user's stored country.
    shownCountry_ = SelectedText(DropDownCountries);
  } else {
    SetShown(NoUserPanel, true);
  }
  SetInteractable(ResetPassButton, user != nullptr);
}

void ProfileUI::FillProfessions() {
  // The page may be filled before its scene start.
  if (auto* dropdown = DropDownprofession.Get(); dropdown != nullptr && dropdown->options.empty()) {
    // Runs only while the dropdown has no options, so repeated calls neither duplicate entries nor
    // reset a selection. Index 1 is "Student" in the default list.
    dropdown->AddOptions(professionlist);
    dropdown->SetValueWithoutNotify(1);
  }
}

// Carries the dropdown's choice into the text field, which is where SaveUserData looks for it.
// With nothing selected the field keeps its text.
void ProfileUI::Updateprofession() {
  if (auto* field = CompanyOrSchoolField.Get()) {
    if (const std::string text = SelectedText(DropDownprofession); !text.empty()) field->SetText(text);
  }
}

// Applies the edits to the user first, because UpdateUser takes no arguments, then announces the
// change and returns to the refilled read view. Without a signed-in user it does nothing.
void ProfileUI::SaveUserData() {
  auto* users = UserController::Instance();
  auto user = SignedInUser();
  if (users == nullptr || !user) return;
  ReplaceWhenTyped(userNameField, user->UserName);
  ReplaceWhenTyped(userFirstNameField, user->FirstName);
  ReplaceWhenTyped(userLastNameField, user->LastName);
  // A stored company or school outside the list shows as the last profession; it is kept unless
  // another profession was chosen.
  if (const auto* field = CompanyOrSchoolField.Get(); field != nullptr && !field->text().empty() &&
                                                      field->text() != shownProfession_) {
    // Reached only when the field differs from what was shown. A stored "Farmer" displayed as
    // "Other" survives an untouched save, while picking "Teacher" replaces it.
    user->CompanyOrSchool = field->text();
  }
  // Likewise a country nobody chose (or one the list does not know) stays as stored.
  if (auto* client = FirebaseDatabaseOrvovr::Instance(); client != nullptr && DropDownCountries &&
                                                         !DropDownCountries->options.empty()) {
    const std::string chosen = SelectedText(DropDownCountries);
    // The comparison is between displayed names. A new choice is stored as its code, and a country
    // without a code is not stored at all.
    if (chosen != shownCountry_) {
      if (auto country = client->GetCountry(chosen); country && !country->Code.value_or("").empty()) {
        user->Country = country->Code;
      }
    }
  }
  users->UpdateUser();
  UserUpdated.Invoke();
  OpenProfile();
}

// Adds a row for an activity whose text contains "Played", with that exact capital, and whose id
// has not been shown yet. A missing id counts as an empty string, so only the first activity
// without one gets a row.
void ProfileUI::AddActivity(const std::shared_ptr<Activity>& activity) {
  if (!activity) return;
  const std::string id = activity->id.value_or("");
  const std::string text = activity->activity.value_or("");
  if (std::find(loaded.begin(), loaded.end(), id) != loaded.end() || text.find("Played") == std::string::npos) return;
  auto* templ = activityTemplate.Get();
  auto* container = myActivitiesContainer.Get();
  if (templ == nullptr || container == nullptr) return;
  engine::SceneObject& row = engine::Instantiate(*templ, &container->transform());
  // Activated explicitly, so the row appears even if the template itself is kept inactive.
  row.SetActive(true);
  row.transform().SetLocalScale({1, 1, 1});
  row.transform().SetLocalPosition({0, 0, 0});
  // Each new row goes to the top, so the latest arrival is listed first.
  row.transform().SetAsFirstSibling();
  if (auto* entry = row.GetComponent<ActivityEntry>()) entry->SetActivity(activity);
  // The id is noted only after the row exists. An activity that came while the template or
  // container was missing can therefore still be added if it arrives again.
  loaded.push_back(id);
}

// The parameter chooses only the wording. What a confirmation does is decided by the two flags, so
// callers must set them to match before calling.
void ProfileUI::SetConfirmDialog(bool isLoggingOut) {
  SetText(ConfirmPanelText, isLoggingOut        ? "Do you want to logout?"
                            : deleteAccountData ? "Are you sure you want to delete all local data & Account?"
                                                : "Are you sure you want to delete all local data?");
  SetShown(ConfirmPanel, true);
  if (auto* confirm = ConfirmBtn.Get()) {
    // Old listeners are removed each time the dialog opens. Otherwise a third opening would leave
    // three of them, and one press would run OnConfirm three times.
    confirm->onClick.RemoveAllListeners();
    confirm->onClick.AddListener(*this, [this] { OnConfirm(true); });
  }
  if (auto* cancel = CancelBtn.Get()) {
    cancel->onClick.RemoveAllListeners();
    cancel->onClick.AddListener(*this, [this] { OnConfirm(false); });
  }
  IsConfirmationDialogOpen = true;
}

// Closes the dialog for either answer before acting. Cancelling leaves the flags as they are,
// since each exit button sets what it needs again.
void ProfileUI::OnConfirm(bool confirm) {
  SetShown(ConfirmPanel, false);
  IsConfirmationDialogOpen = false;
  auto* users = UserController::Instance();
  if (!confirm || users == nullptr) return;
  if (IsLoggingOut) {
    ClearPictures();
    users->ClearAllData();
    users->Logout();
  } else if (deleteAccountData) {
    // The local data go, and the user is signed out, only once the account is gone.
    engine::Ref<ProfileUI> self(this);
    users->firebasedeleteAccount(
        [self](const std::string&) {
          auto* owner = UserController::Instance();
          if (owner == nullptr) return;
          if (auto* me = self.Get()) me->ClearPictures();
          // Clearing and logging out do not depend on the page still existing; only the pictures
          // do. If the deletion fails, the other callback shows the reply and the data and sign-in
          // are left alone.
          owner->ClearAllData();
          owner->Logout();
        },
        [self](const std::string& text) {
          if (auto* me = self.Get()) me->ShowPictureError(text);
        });
  } else {
    users->ClearAllData();
  }
}

// Leaves the page only from the plain read view. With the edit view open, or the read view hidden,
// the first press goes back to the read view and a second one raises OnBack.
void ProfileUI::OnBackClick() {
  if (!IsShown(showContainer) || IsShown(updateContainer)) {
    engine::Log::Info("Go to main profile page");
    OpenProfile();
  } else {
    engine::Log::Info("Go out if profile page");
    OnBack.Invoke();
  }
}

// Success shows a notice that stays until OpenProfile or a click on the top bar's profile entry
// hides it. A failure is only logged.
void ProfileUI::SendResetMail() {
  auto* users = UserController::Instance();
  if (users == nullptr) return;
  engine::Ref<ProfileUI> self(this);
  users->FirebaseResetPassword(
      EmailField ? EmailField->text() : std::string(),
      [self](const std::string&) {
        if (auto* me = self.Get()) SetShown(me->emailSentTxt, true);
      },
      [](const std::string&) { engine::Log::Info("Error sending"); });
}

// Pairs each widget reference and setting with the name the visitor knows it by, and offers five
// methods as named operations. Run-time state such as loaded and the dialog flags is left out. A
// new member reaches the visitor only if it is added here.
void ProfileUI::Fields(engine::FieldVisitor& v) {
  v.Field("LogoutButton", LogoutButton);
  v.Field("ClearButton", ClearButton);
  v.Field("ClearButton2", ClearButton2);
  v.Field("Deletedata", Deletedata);
  v.Field("DeleteDataandAccount", DeleteDataandAccount);
  v.Field("EditProfilePic", EditProfilePic);
  v.Field("EditBackgroundPic", EditBackgroundPic);
  v.Field("ChangeProfileOrBackgroundPic", ChangeProfileOrBackgroundPic);
  v.Field("AccessCameraBtn", AccessCameraBtn);
  v.Field("AccessGalleryBtn", AccessGalleryBtn);
  v.Field("RemoveProfilePictureBtn", RemoveProfilePictureBtn);
  v.Field("ResetPassButton", ResetPassButton);
  v.Field("BackButton", BackButton);
  v.Field("showUpdateButton", showUpdateButton);
  v.Field("UpdateUserDataButton", UpdateUserDataButton);
  v.Field("signUpButton", signUpButton);
  v.Field("LoginUpButton", LoginUpButton);
  v.Field("ConfirmBtn", ConfirmBtn);
  v.Field("CancelBtn", CancelBtn);
  v.Field("myuploadgallery", myuploadgallery);
  v.Field("gotoupload", gotoupload);
  v.Field("DeleteOptions", DeleteOptions);
  v.Field("NoUserPanel", NoUserPanel);
  v.Field("ConfirmPanel", ConfirmPanel);
  v.Field("ProfilePictureOptionsContainer", ProfilePictureOptionsContainer);
  v.Field("ProfileBottonsContainer", ProfileBottonsContainer);
  v.Field("updateContainer", updateContainer);
  v.Field("showContainer", showContainer);
  v.Field("Profilepicloading", Profilepicloading);
  v.Field("userNameField", userNameField);
  v.Field("userFirstNameField", userFirstNameField);
  v.Field("userLastNameField", userLastNameField);
  v.Field("CompanyOrSchoolField", CompanyOrSchoolField);
  v.Field("EmailField", EmailField);
  v.Field("DropDownprofession", DropDownprofession);
  v.Field("DropDownCountries", DropDownCountries);
  v.Field("professionlist", professionlist);
  v.Field("userNickText", userNickText);
  v.Field("firstNameText", firstNameText);
  v.Field("lastNameText", lastNameText);
  v.Field("CompanyOrSchool", CompanyOrSchool);
  v.Field("emailText", emailText);
  v.Field("LocationText", LocationText);
  v.Field("countrySelected", countrySelected);
  v.Field("ConfirmPanelText", ConfirmPanelText);
  v.Field("emailSentTxt", emailSentTxt);
  v.Field("pictureErrorText", pictureErrorText);
  v.Field("Profilepic", Profilepic);
  v.Field("Backgroundpic", Backgroundpic);
  v.Field("gallery", gallery);
  v.Field("accesscamera", accesscamera);
  v.Field("myActivitiesContainer", myActivitiesContainer);
  v.Field("activityTemplate", activityTemplate);
  v.Field("OnBack", OnBack);
  v.Operation("OpenProfile", this, &ProfileUI::OpenProfile);
  v.Operation("OpenEditProfileOrBackgroundImage", this, &ProfileUI::OpenEditProfileOrBackgroundImage);
  v.Operation("Updateprofession", this, &ProfileUI::Updateprofession);
  v.Operation("OpenPictureEditOption", this, &ProfileUI::OpenPictureEditOption);
  v.Operation("UpdateDropDownText", this, &ProfileUI::UpdateDropDownText);
}

void MobileProfilePage::ShowPage() {
  MobilePaginatorPage::ShowPage();
  // Opening the profile on every show makes the page start in the read view with fresh values,
  // even if it was left in the edit view.
  if (auto* profile = profileUI.Get()) profile->OpenProfile();
}

void MobileProfilePage::Fields(engine::FieldVisitor& v) {
  // The base class goes first so that the inherited fields are visited too.
  MobilePaginatorPage::Fields(v);
  v.Field("profileUI", profileUI);
}

}  // namespace OrvoMobilePlayer::UI
