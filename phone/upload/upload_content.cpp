/*
 * Runs the upload form: it wires the controls, takes picked pictures into their slots, fills the
 * choosers and checks the input before an upload starts. Update refreshes the display on each
 * frame from shared state, so event handlers can simply set flags, such as the request flags that
 * Pick raises and FillSlots clears. publish and OnSaveDraftPressed set draft and enter
 * confirmupload, which starts either the author upload or the picture upload. A run ends in
 * FailUpload or FinishPanel, and both clear uploadrunning so that the next one can start.
 */
#include "phone/upload/upload_content.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/storage/storage_upload_pictures.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "phone/framework/widgets.h"
#include "phone/upload/record_ids.h"
#include "playback/device/access_gallery.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;

namespace {

bool HasPicture(const engine::Ref<engine::Image>& slot) { return slot && slot->sprite != nullptr; }

std::string TextOf(const engine::Ref<engine::InputField>& field) { return field ? field->text() : std::string(); }

void Clear(const engine::Ref<engine::InputField>& field) {
  if (auto* f = field.Get()) f->SetText("");
}

// A number in the C locale's form whatever the device's; nothing for any other text.
std::optional<float> ParseNumber(std::string text) {
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number has to use up the whole text: "12,5" parses as 12, stops at the comma and is
  // refused. A leading plus sign is refused too, since from_chars does not take one.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void UploadContent::Awake() { instance = engine::Ref<UploadContent>(this); }

void UploadContent::OnDestroy() {
  // Reset only while it still points here, so a newer form that has registered itself in Awake
  // stays reachable.
  if (instance.Get() == this) instance.Reset();
  FirebaseDatabaseOrvovr::uploadmedia.RemoveListener(mediaListener_);
  if (auto* users = UserController::Instance()) users->addTagEntry = nullptr;
}

void UploadContent::Start() {
  OnClick(AuthorExplanotoryButton, *this, [this] { onAuthorExplanotoryButton(); });
  OnClick(TagExplanotoryButton, *this, [this] { onTagExplanotoryButton(); });
  OnClick(SaveAsDraft, *this, [this] { OnSaveDraftPressed(); });
  OnClick(DeletefromMyuploads, *this, [this] { OnDeleteLocal(); });
  OnClick(DeletefromDatabase, *this, [this] { OnDeletefromDatabase(); });
  OnClick(BackButton, *this, [this] { OnBackClick(); });
  OnClick(Uploadconfirm, *this, [this] { publish(); });
  OnClick(addAuthorImage, *this, [this] { GetAuthorimage(); });
  OnClick(addThumbnailImage, *this, [this] { GetThumbnailimage(); });
  OnClick(addImage360, *this, [this] { GetImage360image(); });
  OnClick(addImage360mono, *this, [this] { GetImage360monoimage(); });
  OnClick(removeAuthorImage, *this, [this] { removeAuthorimage(); });
  OnClick(removeThumbnailImage, *this, [this] { removeThumbnailimage(); });
  OnClick(removeImage360, *this, [this] { removeimage360(); });
  OnClick(removeImage360mono, *this, [this] { removeimage360mono(); });
  OnClick(addTag, *this, [this] { newitem(); });
  OnClick(CloseSuccessPanel, *this, [this] { SetShown(uploadSuccessPanel, false); });
  SetShown(Image360monoContainer, false);
  SetShown(uploadingpanel, false);
  SetShown(uploadSuccessPanel, false);
  mediaListener_ = FirebaseDatabaseOrvovr::uploadmedia.AddListener(
      *this, [this](const std::shared_ptr<Media>& media) { uploadeddata(media); });
  if (auto* t = addauthor.Get()) t->onValueChanged.AddListener(*this, [this](bool on) { addNewAuthor(on); });
  if (auto* t = isstereo.Get()) t->onValueChanged.AddListener(*this, [this](bool on) { addmonoimage(on); });
  if (auto* d = DropDownCategory.Get()) d->onValueChanged.AddListener(*this, [this](std::int32_t) { UpdateCategory(); });
  if (auto* d = DropDownAuthor.Get()) d->onValueChanged.AddListener(*this, [this](std::int32_t) { UpdateAuthor(); });
  if (auto* d = DropDowntags.Get()) d->onValueChanged.AddListener(*this, [this](std::int32_t) { UpdateTags(); });
  if (auto* client = FirebaseDatabaseOrvovr::Instance()) {
    categories = client->Categories();
    tags = client->TagsNoFilter();
  }
  if (auto* field = TagName.Get()) field->onValueChanged.AddListener(*this, [this](std::string text) { search(text); });
  // The user state writes new tags through this form.
  if (auto* users = UserController::Instance()) {
    // The callback is stored outside the form, so it holds a Ref instead of this; once the form is
    // gone, the caller gets an error in place of a call on a dead object.
    engine::Ref<UploadContent> self(this);
    users->addTagEntry = [self](std::string title, ResponseCallback onSuccess, TextCallback onError, std::string idToken) {
      if (auto* form = self.Get()) {
        form->AddTagEntry(std::move(title), std::move(onSuccess), std::move(onError), std::move(idToken));
      } else if (onError) {
        onError("the upload screen is gone");
      }
    };
  }
}

// FillSlots comes before ShowSlotButtons, so a picture that lands in this frame shows its remove
// button in the same frame.
void UploadContent::Update() {
  FillSlots();
  ShowSlotButtons();
  FillChoosers();
  UpdateTagArea();
  ShowStatus();
}

// --- Pictures.

engine::Routine UploadContent::Pick(bool* requested, const char* logLine) {
  *requested = true;
  if (logLine != nullptr) engine::Log::Info(logLine);
  auto* gallery = AccessGallery::Instance();
  // Without a gallery the request is withdrawn again, because a flag left standing would keep the
  // add button hidden and claim a later path.
  if (gallery == nullptr) {
    *requested = false;
    ShowError("No picture gallery on this device");
    co_return;
  }
  gallery->PickImage();
  // The path arrives through the picker's callback; the per-frame step takes it into the slot.
  co_await engine::Until([] {
    auto* g = AccessGallery::Instance();
    return g == nullptr || !g->filepath.empty();
  });
}

// Each getter hands over the address of its own flag, and FillSlots uses that flag to find the
// slot the path belongs to.
void UploadContent::GetAuthorimage() { StartRoutine(Pick(&AuthorImageRequested, "get author image")); }
void UploadContent::GetThumbnailimage() { StartRoutine(Pick(&ThumbnailImageRequested, "get Thumbnail image")); }
void UploadContent::GetImage360image() { StartRoutine(Pick(&Image360Requested, nullptr)); }
void UploadContent::GetImage360monoimage() { StartRoutine(Pick(&Image360monoRequested, nullptr)); }

// Polled from Update. It takes one waiting path for the first slot with a raised request and then
// returns, so one path never fills two slots. Without a waiting path nothing is touched and the
// requests stay pending.
void UploadContent::FillSlots() {
  auto* gallery = AccessGallery::Instance();
  if (gallery == nullptr || gallery->filepath.empty()) return;
  struct Slot {
    bool* requested;
    engine::Ref<engine::Image>* image;
  };
  const Slot slots[] = {{&AuthorImageRequested, &AuthorImage}, {&ThumbnailImageRequested, &Thumbnail},
                        {&Image360Requested, &Image_360}, {&Image360monoRequested, &Image360mono}};
  for (const Slot& slot : slots) {
    if (!*slot.requested) continue;
    // Copied first, because the gallery's path is emptied before the file is read. That way an
    // unreadable picture is reported once and not tried again on every frame.
    const std::string path = gallery->filepath;
    if (slot.requested == &AuthorImageRequested) engine::Log::Info(path);
    gallery->filepath.clear();
    gallery->filepathreceived = false;
    *slot.requested = false;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = std::make_shared<engine::Texture>(1, 1);
    std::string why;
    // A missing file gives no bytes and ends here as well. The slot's image is not touched, so an
    // earlier picture stays in place.
    if (bytes.empty() || !texture->LoadImage(bytes, &why)) {
      ShowError("The picture could not be read");
      return;
    }
    if (auto* image = slot.image->Get()) {
      image->sprite = engine::Sprite::Create(texture, {0.5f, 0.5f});
      // White leaves the picture's own colours untinted.
      image->color = engine::Color::white();
    }
    return;
  }
}

void UploadContent::ShowSlotButtons() {
  const auto pair = [](const engine::Ref<engine::Image>& slot, const engine::Ref<engine::Button>& add,
                       const engine::Ref<engine::Button>& remove, bool pending) {
    const bool has = HasPicture(slot);
    // The add button is also hidden while a pick is pending, so a second pick for the same slot
    // cannot be started from it.
    SetShown(add, !has && !pending);
    SetShown(remove, has);
  };
  pair(Thumbnail, addThumbnailImage, removeThumbnailImage, ThumbnailImageRequested);
  pair(AuthorImage, addAuthorImage, removeAuthorImage, AuthorImageRequested);
  pair(Image_360, addImage360, removeImage360, Image360Requested);
  pair(Image360mono, addImage360mono, removeImage360mono, false);
}

void UploadContent::removeAuthorimage() { SetSprite(AuthorImage, nullptr); }
void UploadContent::removeThumbnailimage() {
  SetSprite(Thumbnail, nullptr);
  thumbnailimage_added = false;
}
void UploadContent::removeimage360() {
  SetSprite(Image_360, nullptr);
  image_360_added = false;
}
void UploadContent::removeimage360mono() {
  SetSprite(Image360mono, nullptr);
  image_360_mono_added = false;
}

// --- Choosers and status.

void UploadContent::FillChoosers() {
  // Runs on each frame but fills a chooser only while it has no options, so the lists may arrive
  // at different times. Once filled, a chooser is not refreshed here when its list changes.
  if (auto* d = DropDownAuthor.Get(); d != nullptr && d->options.empty() && authors && !authors->empty()) {
    std::vector<std::string> names;
    for (const auto& author : *authors) names.push_back(author->Name.value_or(""));
    d->AddOptions(names);
    // Preselects the second name if there is one, otherwise the first. No event is sent, so
    // UpdateAuthor does not run and neither the label nor selectedauthor changes.
    d->SetValueWithoutNotify(names.size() > 1 ? 1 : 0);
  }
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (auto* d = DropDownCategory.Get(); d != nullptr && d->options.empty() && client != nullptr &&
                                         !client->CategoriesWithVideos().empty() && !categories.empty()) {
    std::vector<std::string> titles;
    for (const auto& category : categories) titles.push_back(category->title.value_or(""));
    d->AddOptions(titles);
    // The second entry, matching the category chosen by clearing.
    d->SetValueWithoutNotify(titles.size() > 1 ? 1 : 0);
    // SetValueWithoutNotify skips UpdateCategory, so the label has to be written by hand.
    if (titles.size() > 1) SetText(Categoryname, titles[1]);
  }
  if (auto* d = DropDowntags.Get(); d != nullptr && d->options.empty() && !tags.empty()) {
    std::vector<std::string> titles;
    for (const auto& tag : tags) titles.push_back(tag->title.value_or(""));
    d->AddOptions(titles);
  }
}

void UploadContent::ShowStatus() {
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (client == nullptr) return;
  // While uploading is set, the client's text replaces whatever was in uploadtext on each frame;
  // code that wants to show its own message clears the flag first.
  if (uploading) SetText(uploadtext, client->uploadtext);
  // Exactly 1.0 counts as finished: at 0.99 the bar is still shown, at 1.0 it is hidden even if
  // uploading has not been cleared yet.
  const bool done = client->uploadprogress == 1.0f;
  SetShown(uploadprogress, uploading && !done);
  if (auto* bar = uploadprogress.Get()) bar->SetFillAmount(client->uploadprogress);
}

void UploadContent::ScrollToTop() {
  // 1 is the top of the scroll range and 0 the bottom, where addNewAuthor scrolls when there are
  // no authors.
  if (auto* scroll = scrollbar.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
}

void UploadContent::SetExpandHeight(bool expand) {
  if (auto* layout = uploadcontent.Get()) layout->childForceExpandHeight = expand;
}

// Switches forced row heights off for the given time and then on again. It is started after rows
// of the form have been shown, which changes the content's height.
engine::Routine UploadContent::delay(float seconds) {
  SetExpandHeight(false);
  co_await engine::Seconds(seconds);
  SetExpandHeight(true);
}

void UploadContent::ShowAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool shown) {
  for (const auto& object : objects) SetShown(object, shown);
}

void UploadContent::onAuthorExplanotoryButton() { SetShown(AuthorExplanotory, !IsShown(AuthorExplanotory)); }
void UploadContent::onTagExplanotoryButton() { SetShown(TagExplanotory, !IsShown(TagExplanotory)); }

void UploadContent::ShowError(const std::string& message) {
  // The message stays up until it is hidden elsewhere, as confirmupload does once its checks have
  // passed.
  SetText(errortext, message);
  SetShown(errortext, true);
}

void UploadContent::addmonoimage(bool on) {
  // Switching stereo off hides the mono slot but keeps its picture; confirmupload asks for that
  // picture only while the toggle is on.
  SetShown(Image360monoContainer, on);
  if (on) StartRoutine(delay(0.3f));
}

// --- Categories and lists.

void UploadContent::UpdateCategory() {
  // Cleared before the checks, so a missing chooser, a value out of range or a title without a
  // match leaves no category selected.
  selectedcategory.clear();
  auto* d = DropDownCategory.Get();
  if (d == nullptr || d->value() < 0 || d->value() >= static_cast<int>(d->options.size())) return;
  const std::string chosen = d->options[static_cast<std::size_t>(d->value())].text;
  SetText(Categoryname, chosen);
  // The match is by title and does not stop at the first hit, so categories that share a title are
  // all selected.
  for (const auto& category : categories) {
    if (category->title == chosen) {
      selectedcategory.push_back(category);
      engine::Log::Info("category selected");
    }
  }
}

void UploadContent::categoryinit() {
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (client == nullptr) return;
  const auto all = client->Categories();
  // Picks the same second entry that FillChoosers preselects. It appends, so the caller has to
  // empty selectedcategory first, as cleardata does. With fewer than two categories nothing is
  // added.
  if (all.size() >= 2) selectedcategory.push_back(all[1]);
}

void UploadContent::getdata() {
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (client != nullptr) categories = client->Categories();
  auto* users = UserController::Instance();
  if (users != nullptr && users->currentUser) {
    auto mine = users->getlocalauthors();
    // An empty list is stored as no list, so addNewAuthor and confirmupload can test authors alone
    // to learn whether there is one to choose.
    authors = mine && !mine->empty() ? mine : std::nullopt;
  }
  if (client != nullptr) tags = client->TagsNoFilter();
}

// Brings the form back to the state for a new item. The order matters at the end: categoryinit
// adds the default category and so has to follow the clearing of selectedcategory.
void UploadContent::cleardata() {
  SetText(uploadheadermsgtext, "Uploading");
  SetText(uploadbuttontext, "Publish");
  // With authorimage_addeedtodb cleared, the next item creates its own author again unless one of
  // the user's own is chosen.
  draft = authorimage_addeedtodb = image_360_added = thumbnailimage_added = image_360_mono_added = false;
  SetShown(errortext, false);
  for (const auto* field : {&Title, &Description, &Latitude, &Longitude}) Clear(*field);
  selectedcategory.clear();
  removeAuthorimage();
  removeThumbnailimage();
  removeimage360();
  removeimage360mono();
  // The chosen tags go with their chips, so the next item starts without them.
  for (const auto& tag : List<Tag>(Selected)) removeitem(tag);
  Selected.clear();
  selecteditems.clear();
  categoryinit();
}

std::string UploadContent::randomgen() const {
  // An unset newGuid is an empty function and tests false, in which case the storage class's
  // generator is used.
  return RecordId(newGuid ? newGuid : std::function<std::string()>(OrvoVRFirebaseStorage::RandomGuid));
}

std::string UploadContent::IdToken() const {
  const auto* users = UserController::Instance();
  return users != nullptr ? users->IdToken() : std::string();
}

std::string UploadContent::UserId() const {
  const auto* users = UserController::Instance();
  // Gives an empty text when nobody is signed in or the user has no id, so callers need no null
  // check of their own.
  return users != nullptr && users->currentUser ? users->currentUser->LocalId.value_or("") : std::string();
}

// --- Confirmation.

void UploadContent::publish() {
  // The guard sits here and in OnSaveDraftPressed but not in confirmupload, because addauthorentry
  // calls that method in the middle of a run to start its second half.
  if (uploadrunning) return;
  draft = false;
  engine::Log::Info("Publish entry");
  confirmupload();
}

void UploadContent::OnSaveDraftPressed() {
  // Checked before draft is set, so a tap during a running publish cannot turn that item into a
  // draft.
  if (uploadrunning) return;
  engine::Log::Info("save as draft");
  draft = true;
  confirmupload();
}

// An empty field is accepted and leaves its value unset, so the position is optional and one half
// may be given alone. A field holding only spaces is not empty: ParseNumber trims it to nothing
// and the text is refused.
bool UploadContent::ReadPosition(std::optional<float>& latitude, std::optional<float>& longitude,
                                 std::string& error) const {
  latitude.reset();
  longitude.reset();
  const std::string lat = TextOf(Latitude);
  const std::string lon = TextOf(Longitude);
  if (!lat.empty()) {
    latitude = ParseNumber(lat);
    // The limits themselves are allowed: "-90" passes and "90.5" is refused.
    if (!latitude || *latitude < -90.0f || *latitude > 90.0f) {
      error = "Please enter the latitude as a number between -90 and 90";
      return false;
    }
  }
  if (!lon.empty()) {
    longitude = ParseNumber(lon);
    if (!longitude || *longitude < -180.0f || *longitude > 180.0f) {
      error = "Please enter the longitude as a number between -180 and 180";
      return false;
    }
  }
  return true;
}

// Checks the form from top to bottom, shows the first problem and stops there. For a new author it
// runs twice: the first pass stores the author and returns, and the second, called by
// addauthorentry with authorimage_addeedtodb set, repeats the checks and goes on to
// upload360image. With one of the user's own authors, or one already stored, a single pass is
// enough.
void UploadContent::confirmupload() {
  if (!prefillDone) return ShowError("Please wait until the item has loaded");
  if (TextOf(Title).empty()) return ShowError("Please fill the title field");
  if (TextOf(Description).empty()) return ShowError("Please fill the description field");
  if (!HasPicture(Thumbnail)) return ShowError("Please add a Thumbnail image");
  if (!HasPicture(Image_360)) return ShowError("Please add a 360 image");
  const bool stereo = isstereo && isstereo->isOn();
  if (stereo && !HasPicture(Image360mono)) return ShowError("Please add a 360 image mono");
  std::optional<float> latitude, longitude;
  if (std::string error; !ReadPosition(latitude, longitude, error)) return ShowError(error);
  const bool useOwn = addauthor && addauthor->isOn();
  if (useOwn && !authors) {
    ShowError("You dont have any locally created authors");
    // The toggle changes without an event, so addNewAuthor has to be called by hand to hide the
    // author inputs.
    if (auto* t = addauthor.Get()) t->SetIsOnWithoutNotify(false);
    addNewAuthor(false);
    return;
  }
  // An author already stored in this session of the form is not created again, which also lets the
  // second pass fall through to the pictures.
  if (!useOwn && !authorimage_addeedtodb) {
    if (!HasPicture(AuthorImage)) {
      SetExpandHeight(false);
      return ShowError("Please add an author image");
    }
    if (TextOf(Author_inputfield).empty()) {
      SetExpandHeight(false);
      return ShowError("Please add an author name");
    }
    SetShown(uploadingpanel, true);
    // Set before the routine starts, so that if the routine fails straight away, the reset in
    // FailUpload is not overwritten here.
    uploadrunning = true;
    SetShown(errortext, false);
    StartRoutine(addauthorimage());
    SetExpandHeight(false);
    return;
  }
  SetShown(errortext, false);
  SetShown(uploadingpanel, true);
  uploadrunning = true;
  // Removes the text left by the author step or by an earlier run.
  SetText(uploadtext, "");
  StartRoutine(upload360image());
  engine::Log::Info("start upload image entry");
  SetExpandHeight(false);
}

// Ends a run from whatever step it had reached, so it clears the flags of each step at once.
// authorimage_addeedtodb is left alone: if the author was written before the failure, a retry goes
// straight to the pictures and makes no second author.
void UploadContent::FailUpload(const std::string& message) {
  uploading = false;
  uploadrunning = false;
  author_sector = thumbnail_sector = image360_sector = image360mono_sector = false;
  SetText(uploadtextSpecific, "");
  SetShown(uploadingpanel, false);
  SetExpandHeight(true);
  ShowError("The upload failed: " + message);
}

void UploadContent::FinishPanel(const std::string& message) {
  SetShown(uploadingpanel, false);
  uploadrunning = false;
  // Also stops ShowStatus from writing the client's text into uploadtext.
  uploading = false;
  SetText(uploadSuccessMsg, message);
  SetShown(uploadSuccessPanel, true);
  SetExpandHeight(true);
}

// Hands the visitor the scene controls and the mail settings path under text names; the form's
// working state, such as flags and lists, is not included. The strings are independent of the
// members, so renaming a member in C++ does not change the name the visitor sees. A new control
// needs a line here to be visited too.
void UploadContent::Fields(engine::FieldVisitor& v) {
  v.Field("BackButton", BackButton);
  v.Field("Title", Title);
  v.Field("Description", Description);
  v.Field("Latitude", Latitude);
  v.Field("Longitude", Longitude);
  v.Field("Author_inputfield", Author_inputfield);
  v.Field("TagName", TagName);
  v.Field("DropDownAuthor", DropDownAuthor);
  v.Field("DropDownCategory", DropDownCategory);
  v.Field("DropDowntags", DropDowntags);
  v.Field("Authorname", Authorname);
  v.Field("Categoryname", Categoryname);
  v.Field("TagNameDropdownlabel", TagNameDropdownlabel);
  v.Field("addauthor", addauthor);
  v.Field("isstereo", isstereo);
  v.Field("AuthorInput", AuthorInput);
  v.Field("AuthorImage", AuthorImage);
  v.Field("Thumbnail", Thumbnail);
  v.Field("Image_360", Image_360);
  v.Field("Image360mono", Image360mono);
  v.Field("addAuthorImage", addAuthorImage);
  v.Field("removeAuthorImage", removeAuthorImage);
  v.Field("addThumbnailImage", addThumbnailImage);
  v.Field("removeThumbnailImage", removeThumbnailImage);
  v.Field("addImage360", addImage360);
  v.Field("removeImage360", removeImage360);
  v.Field("addImage360mono", addImage360mono);
  v.Field("removeImage360mono", removeImage360mono);
  v.Field("Image360monoContainer", Image360monoContainer);
  v.Field("optionObject", optionObject);
  v.Field("optionsviewport", optionsviewport);
  v.Field("optiontemplate", optiontemplate);
  v.Field("selectedviewport", selectedviewport);
  v.Field("selectedtemplate", selectedtemplate);
  v.Field("addTag", addTag);
  v.Field("uploadingpanel", uploadingpanel);
  v.Field("uploadSuccessPanel", uploadSuccessPanel);
  v.Field("uploadSuccessMsg", uploadSuccessMsg);
  v.Field("uploadcontent", uploadcontent);
  v.Field("Uploadconfirm", Uploadconfirm);
  v.Field("SaveAsDraft", SaveAsDraft);
  v.Field("DeletefromMyuploads", DeletefromMyuploads);
  v.Field("DeletefromDatabase", DeletefromDatabase);
  v.Field("uploadprogress", uploadprogress);
  v.Field("uploadtext", uploadtext);
  v.Field("uploadtextSpecific", uploadtextSpecific);
  v.Field("uploadbuttontext", uploadbuttontext);
  v.Field("uploadheadermsgtext", uploadheadermsgtext);
  v.Field("errortext", errortext);
  v.Field("AuthorExplanotoryButton", AuthorExplanotoryButton);
  v.Field("TagExplanotoryButton", TagExplanotoryButton);
  v.Field("CloseSuccessPanel", CloseSuccessPanel);
  v.Field("AuthorExplanotory", AuthorExplanotory);
  v.Field("TagExplanotory", TagExplanotory);
  v.Field("scrollbar", scrollbar);
  v.Field("mailSettingsFile", mailSettingsFile);
}

}  // namespace OrvoMobilePlayer::UI
