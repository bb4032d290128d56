// The upload form: a signed-in user's own 360 image with its pictures, category, tags, author and
// position, sent through the storage uploader and written as a draft, a new item or an edit.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/database/firebase_response.h"
#include "backend/model/author.h"
#include "backend/model/media.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "foundation/custom_event.h"
#include "phone/framework/catalogue_types.h"
#include "phone/upload/upload_mail.h"

namespace OrvoMobilePlayer::UI {

class UploadContent : public engine::Component {
 public:
  using Author = KestrionCommons::Firebase::Model::Author;
  using Media = KestrionCommons::Firebase::Model::Media;
  using FirebaseResponse = KestrionCommons::Firebase::Database::FirebaseResponse;
  using ResponseCallback = std::function<void(const FirebaseResponse&)>;
  using TextCallback = std::function<void(const std::string&)>;

  static inline engine::Ref<UploadContent> instance;
  static UploadContent* Instance() { return instance.Get(); }

  // Controls (scene references).
  engine::Ref<engine::Button> BackButton;
  engine::Ref<engine::InputField> Title, Description, Latitude, Longitude, Author_inputfield, TagName;
  engine::Ref<engine::Dropdown> DropDownAuthor, DropDownCategory, DropDowntags;
  engine::Ref<engine::TextGraphic> Authorname, Categoryname, TagNameDropdownlabel;
  engine::Ref<engine::Toggle> addauthor, isstereo;
  std::vector<engine::Ref<engine::SceneObject>> AuthorInput;
  engine::Ref<engine::Image> AuthorImage, Thumbnail, Image_360, Image360mono;
  engine::Ref<engine::Button> addAuthorImage, removeAuthorImage, addThumbnailImage, removeThumbnailImage, addImage360,
      removeImage360, addImage360mono, removeImage360mono;
  engine::Ref<engine::SceneObject> Image360monoContainer;
  engine::Ref<engine::SceneObject> optionObject, optionsviewport, optiontemplate, selectedviewport, selectedtemplate;
  engine::Ref<engine::Button> addTag;
  engine::Ref<engine::SceneObject> uploadingpanel, uploadSuccessPanel;
  engine::Ref<engine::TextGraphic> uploadSuccessMsg;
  engine::Ref<engine::VerticalLayoutGroup> uploadcontent;
  engine::Ref<engine::Button> Uploadconfirm, SaveAsDraft, DeletefromMyuploads, DeletefromDatabase;
  engine::Ref<engine::Image> uploadprogress;
  engine::Ref<engine::TextGraphic> uploadtext, uploadtextSpecific, uploadbuttontext, uploadheadermsgtext, errortext;
  engine::Ref<engine::Button> AuthorExplanotoryButton, TagExplanotoryButton, CloseSuccessPanel;
  engine::Ref<engine::SceneObject> AuthorExplanotory, TagExplanotory;
  engine::Ref<engine::ScrollRect> scrollbar;
  // The settings file holding "uploadMail", read when the engine's mailer was not configured before
  // (the app configures it); mails are off without either.
  std::string mailSettingsFile;

  CustomEvent<> OnBack;
  CustomEvent<> uploadsuccessful;
  CustomEvent<> updatesuccessful;

  // State.
  List<Category> categories;
  List<Category> selectedcategory;
  List<Tag> tags;
  std::vector<std::string> name;
  std::string value;
  bool allowtag = false;
  List<Tag> Selected;
  std::vector<engine::Ref<engine::SceneObject>> selecteditems;
  std::optional<std::vector<std::shared_ptr<Author>>> authors;
  std::shared_ptr<Author> selectedauthor = std::make_shared<Author>();
  std::shared_ptr<Media> currentmedia = std::make_shared<Media>();
  std::shared_ptr<Media> thumbnailselected = std::make_shared<Media>();
  std::shared_ptr<Media> selectedimage_360 = std::make_shared<Media>();
  std::shared_ptr<Media> selectedimage360mono = std::make_shared<Media>();
  bool AuthorImageRequested = false, ThumbnailImageRequested = false, Image360Requested = false,
       Image360monoRequested = false;
  bool authorimage_addeedtodb = false;
  bool thumbnailimage_added = false, image_360_added = false, image_360_mono_added = false;
  bool thumbnailimage_updated = false, image_360_updated = false, image_360_mono_updated = false;
  bool author_sector = false, thumbnail_sector = false, image360_sector = false, image360mono_sector = false;
  bool uploadrunning = false;
  bool uploading = false;
  bool draft = false;
  bool updatingEntry = false;
  // Set by the edit start once its prefill has landed; Confirm waits for it.
  bool prefillDone = true;
  std::shared_ptr<Image360> initializedImageData;

  // Form (upload_content.cpp).
  void publish();
  void OnSaveDraftPressed();
  void confirmupload();
  void getdata();
  void cleardata();
  void ScrollToTop();
  void GetAuthorimage();
  void GetThumbnailimage();
  void GetImage360image();
  void GetImage360monoimage();
  void removeAuthorimage();
  void removeThumbnailimage();
  void removeimage360();
  void removeimage360mono();
  void UpdateCategory();
  void addmonoimage(bool on);
  engine::Routine delay(float seconds);
  static void ShowAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool shown);
  void onAuthorExplanotoryButton();
  void onTagExplanotoryButton();
  void OnBackClick() { OnBack.Invoke(); }
  std::string randomgen() const;
  // The generator of GUID texts that ids are drawn from; tests give their own.
  std::function<std::string()> newGuid;

  // Authors (upload_authors.cpp).
  void addNewAuthor(bool on);
  void UpdateAuthor();
  engine::Routine addauthorimage();
  void addauthorentry(std::string title, ResponseCallback onSuccess, TextCallback onFailure, std::string idToken);

  // Pipeline (upload_pipeline.cpp).
  engine::Routine upload360image();
  void uploadingprogress(int progress, const std::string& pass);
  void uploadeddata(const std::shared_ptr<Media>& media);
  void addimage360entry(std::string title, ResponseCallback onSuccess, TextCallback onFailure, std::string idToken);
  void addtoupload(const std::string& id, std::shared_ptr<Image360> image);
  void OnDeleteLocal();
  // Ends a pass with its failure: the panel shows the message and the form is usable again.
  void FailUpload(const std::string& message);

  // Mails (upload_mails.cpp).
  void senddevelopmentemail(const std::string& id, const std::string& title);
  void senduseremail();
  UploadMailer* Mailer();

  // Tags (upload_tags.cpp).
  void search(const std::string& text);
  void additem(const std::shared_ptr<Tag>& tag);
  void removeitem(const std::shared_ptr<Tag>& tag);
  void clear();
  void UpdateTags();
  void newitem();
  void AddTagEntry(std::string title, ResponseCallback onSuccess, TextCallback onError, std::string idToken);

  // Edit and delete (upload_edit.cpp).
  engine::Routine InitializeImagedata(std::shared_ptr<Image360> item);
  // Opens the form for a new item: an edit left unfinished ends, the form is cleared and refreshed.
  void NewItem();
  void OnDeletefromDatabase();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void FillSlots();
  void ShowSlotButtons();
  void FillChoosers();
  void UpdateTagArea();
  void ShowStatus();
  void categoryinit();
  void SetExpandHeight(bool expand);
  void ShowError(const std::string& message);
  void FinishPanel(const std::string& message);
  engine::Routine Pick(bool* requested, const char* logLine);
  // Parses the optional position; false with `error` set for a text that is not a number.
  bool ReadPosition(std::optional<float>& latitude, std::optional<float>& longitude, std::string& error) const;
  std::shared_ptr<Image360> BuildRecord(const std::optional<float>& latitude, const std::optional<float>& longitude);
  // Draws ids until one names no record at `sector` (a read per draw), then calls `use` with it.
  void WithFreeId(const std::string& sector, std::function<void(std::string)> use,
                  std::function<void(const std::string&)> fail, int attemptsLeft = 5);
  engine::Routine SaveDraft(std::shared_ptr<Image360> record);
  std::string IdToken() const;
  std::string UserId() const;
  void SendMails(const std::string& id, const std::string& title);

  bool mailerTried_ = false;
  // The static event outlives the scene, so the listener leaves with the form.
  ListenerToken mediaListener_{};
  std::string pendingId_;  // the id of the record this confirmation writes
};

}  // namespace OrvoMobilePlayer::UI
