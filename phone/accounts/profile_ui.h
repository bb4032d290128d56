// The profile page: the user's details, pictures and played videos, the edit view and the guarded exits.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/model/activity.h"
#include "backend/model/media.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"
#include "phone/framework/mobile_paginator_page.h"
#include "playback/device/access_camera.h"
#include "playback/device/access_gallery.h"

namespace OrvoMobilePlayer::UI {

// A forward declaration is enough here, as the header only names the type inside a Ref.
class ImageCrop;

// Holds the page's widget references together with the state of a running edit. Widgets are
// reached through Refs that may be empty, so the methods check them before use and a scene may
// leave some out.
class ProfileUI : public engine::Component {
 public:
  using Activity = KestrionCommons::Firebase::Model::Activity;
  using Media = KestrionCommons::Firebase::Model::Media;

  // May be empty before Awake or after OnDestroy, so callers of Instance() have to check for null.
  static inline engine::Ref<ProfileUI> instance;
  static ProfileUI* Instance() { return instance.Get(); }
  // These four events are static, so others can subscribe without having a page. Being constinit,
  // they are ready before any dynamic initialization runs, which makes subscribing from another
  // static object's constructor independent of initialization order.
  static constinit inline CustomEvent<> OnSignupProfilePressed;
  static constinit inline CustomEvent<> OnLoginProfilePressed;
  static constinit inline CustomEvent<> gotoUploadedfileGallery;
  static constinit inline CustomEvent<> gotoUploadcontentdetail;

  engine::Ref<engine::Button> LogoutButton, ClearButton, ClearButton2, Deletedata, DeleteDataandAccount, EditProfilePic,
      EditBackgroundPic, ChangeProfileOrBackgroundPic, AccessCameraBtn, AccessGalleryBtn, RemoveProfilePictureBtn,
      ResetPassButton, BackButton, showUpdateButton, UpdateUserDataButton, signUpButton, LoginUpButton, ConfirmBtn,
      CancelBtn, myuploadgallery, gotoupload;
  // showContainer and updateContainer are the read and edit views. OnBackClick judges by their
  // visibility where the user is, so showing one should go along with hiding the other.
  engine::Ref<engine::SceneObject> DeleteOptions, NoUserPanel, ConfirmPanel, ProfilePictureOptionsContainer,
      ProfileBottonsContainer, updateContainer, showContainer, Profilepicloading;
  engine::Ref<engine::InputField> userNameField, userFirstNameField, userLastNameField, CompanyOrSchoolField, EmailField;
  engine::Ref<engine::Dropdown> DropDownprofession, DropDownCountries;
  // The order carries meaning: the second entry is preselected, and the last one stands in for a
  // stored value that is not in the list. A catch-all such as "Other" should therefore stay at the
  // end.
  std::vector<std::string> professionlist{"Teacher", "Student", "Agricultural Event Organiser",
                                          "Agricultural Industry Member", "Content Creator/Contributor", "Other"};
  engine::Ref<engine::TextGraphic> userNickText, firstNameText, lastNameText, CompanyOrSchool, emailText, LocationText,
      countrySelected, ConfirmPanelText, emailSentTxt;
  // Says why a chosen file could not be used.
  engine::Ref<engine::TextGraphic> pictureErrorText;
  engine::Ref<engine::Image> Profilepic, Backgroundpic;
  engine::Ref<AccessGallery> gallery;
  engine::Ref<AccessCamera> accesscamera;
  engine::Ref<engine::SceneObject> myActivitiesContainer, activityTemplate;
  // Ids of the activities that already have a row; AddActivity checks it to avoid duplicates.
  std::vector<std::string> loaded;

  // IsLoggingOut and deleteAccountData together encode three exits: logout when the first is true,
  // account deletion when only the second is, and clearing local data when both are false.
  bool OnProfilepictureEdit = false, OnCoverpictureEdit = false, deleteAccountData = false, IsLoggingOut = true,
       IsConfirmationDialogOpen = false;
  // Starts as an empty object, not as null.
  std::shared_ptr<Media> currentmedia = std::make_shared<Media>();
  std::string profilepicurl, backgroundpicurl;

  // Unlike the static events above, these two belong to one page. OnBack is also exposed through
  // Fields, while UserUpdated is raised after SaveUserData has passed the changes on.
  CustomEvent<> OnBack;
  CustomEvent<> UserUpdated;

  void OpenProfile();
  void OpenEditProfileOrBackgroundImage();
  void OpenPictureEditOption();
  void UpdateDropDownText();
  void UpdateUserEntries();
  // To be run when the profession dropdown changes; a choice that is not copied into the field
  // does not reach SaveUserData.
  void Updateprofession();
  void SaveUserData();
  void AddActivity(const std::shared_ptr<Activity>& activity);
  void uploadedProfileImagedata(const std::shared_ptr<Media>& media);
  void loadProfilePicture();
  void loadBackgroundPicture();
  void removeprofilepic();
  // Needs IsLoggingOut and deleteAccountData set beforehand; the argument affects only the
  // question shown.
  void SetConfirmDialog(bool isLoggingOut);
  void OnConfirm(bool confirm);
  void OnBackClick();
  void SendResetMail();
  // A photo's path from the camera or the gallery, for the picture being changed.
  void TakePicturePath(const std::string& path);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Can be called repeatedly and from either Start or a refill, whichever happens first.
  void FillProfessions();
  engine::Routine delaylayout();
  // applyProfileimage (profile true) and applyBackgroundimage.
  engine::Routine ApplyPicture(bool profile);
  void PictureUploaded(bool profile, std::shared_ptr<engine::Sprite> picture);
  void PictureFailed(const std::string& reply);
  void LoadPicture(bool profile);
  void ShowPictureError(const std::string& text);
  void ShowTopBarPicture(std::shared_ptr<engine::Sprite> picture);
  void ClearPictures();

  engine::RoutineHandle pictureRoutine_;
  engine::Ref<ImageCrop> listenedCrop_;
  bool cropCancelled_ = false;
  // The colour of the profile picture's frame while it shows no picture.
  engine::Color placeholder_{0.5f, 0.5f, 0.5f, 1};
  // What the edit view showed when it was filled: an unchanged choice is not written back.
  std::string shownProfession_, shownCountry_;
};

// The page object of the profile: showing it fills the screen.
class MobileProfilePage : public MobilePaginatorPage {
 public:
  // May be empty, in which case showing the page does only what the base page does.
  engine::Ref<ProfileUI> profileUI;
  void ShowPage() override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace OrvoMobilePlayer::UI
