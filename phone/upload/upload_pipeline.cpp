/*
 * Uploads the form's pictures one at a time and then stores the record that refers to them. Each
 * run of upload360image sends the first picture still outstanding, and its success callback either
 * starts the next run or goes on to addimage360entry. While a picture is under way its sector flag
 * tells uploadeddata which slot the returned media belongs to. addimage360entry then saves a
 * draft, updates an existing entry or creates a new one under an id found by WithFreeId, with
 * BuildRecord collecting the fields in all three cases. Callbacks hold a reference to the form and
 * check that it still exists before touching it.
 */
#include <string_view>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/spreadsheets/services_local_time.h"
#include "backend/storage/storage_upload_pictures.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "phone/bars/top_bar_ui.h"
#include "phone/framework/widgets.h"
#include "phone/upload/record_ids.h"
#include "phone/upload/upload_content.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
namespace ModelNs = KestrionCommons::Firebase::Model;

namespace {

// Carries nothing but the id, which is enough because BuildRecord reads only the ids of the
// selected media.
std::shared_ptr<ModelNs::Media> MediaWithId(std::string_view id) {
  auto media = std::make_shared<ModelNs::Media>();
  media->id = std::string(id);
  return media;
}

}  // namespace

// Draws an id, asks the database whether a record exists under it, and calls itself with one
// attempt fewer if so. With attemptsLeft = 3, three taken ids in a row lead to a fourth call that
// fails. `use` must be callable, while `fail` may be empty.
void UploadContent::WithFreeId(const std::string& sector, std::function<void(std::string)> use,
                               std::function<void(const std::string&)> fail, int attemptsLeft) {
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (client == nullptr) {
    if (fail) fail("no backend");
    return;
  }
  if (attemptsLeft <= 0) {
    if (fail) fail("no free record id was found");
    return;
  }
  const std::string id = randomgen();
  engine::Ref<UploadContent> self(this);
  client->GetFromDatabase(
      FirebaseDatabaseOrvovr::ORVOVR_CONTENT_DB + sector + id + FirebaseDatabaseOrvovr::JSON_END,
      [self, sector, id, use, fail, attemptsLeft](const FirebaseResponse& reply) {
        auto* form = self.Get();
        if (form == nullptr) return;
        // The Firebase database answers a read of a path that holds nothing with the JSON text
        // null, so this reply means the id is free.
        if (reply.response == "null") {
          use(id);
        } else {
          engine::Log::Info("Record id " + id + " is taken; drawing again");
          form->WithFreeId(sector, use, fail, attemptsLeft - 1);
        }
      },
      [fail](const std::string& message) {
        if (fail) fail(message);
      },
      std::nullopt, IdToken());
}

// Handles at most one picture per run. With a thumbnail and a 360 picture chosen, the first run
// sends the thumbnail, the second skips it because thumbnailimage_added is set and sends the 360
// picture; a run with nothing left writes the record.
engine::Routine UploadContent::upload360image() {
  co_await engine::Seconds(0.5f);
  engine::Log::Info("upload image");
  struct Pass {
    bool run;
    bool* sector;
    const char* name;
    const char* suffix;
    engine::Ref<engine::Image> slot;
  };
  // The order here is the upload order. A picture takes part only if it is not yet added and its
  // slot holds a sprite.
  const Pass passes[] = {
      {!thumbnailimage_added && Thumbnail && Thumbnail->sprite, &thumbnail_sector, "Thumbnail Image", "_thumbnail", Thumbnail},
      {!image_360_added && Image_360 && Image_360->sprite, &image360_sector, "360 Image", "_image360", Image_360},
      {!image_360_mono_added && Image360mono && Image360mono->sprite, &image360mono_sector, "360 Image Mono",
       "_image360mono", Image360mono}};
  for (const Pass& pass : passes) {
    if (!pass.run) continue;
    auto* storage = OrvoVRFirebaseStorage::instance.Get();
    if (storage == nullptr) {
      FailUpload("the picture uploader is missing");
      co_return;
    }
    *pass.sector = true;
    uploadingprogress(1, pass.name);
    // Points at the form's own flag, not at the local pass, so the callback can tell by address
    // which picture has finished. It is compared only after the form is known to exist.
    const bool* which = pass.sector;
    engine::Ref<UploadContent> self(this);
    // The cleaned title is for reading and the random part keeps names apart: "Barn at dusk"
    // becomes Barn_at_dusk, then an id, then a suffix such as _thumbnail.
    const std::string file = SafeObjectName(Title ? Title->text() : "") + "_" + randomgen() + pass.suffix;
    // The callbacks are named before the wait: they own handles, which must not be made inside it.
    const TextCallback uploaded = [self, which](const std::string& mediaId) {
      auto* f = self.Get();
      if (f == nullptr) return;
      engine::Log::Info("Imaged added to database : " + mediaId);
      f->uploading = false;
      SetText(f->uploadtextSpecific, "");
      const bool stereo = f->isstereo && f->isstereo->isOn();
      if (which == &f->thumbnail_sector) {
        SetText(f->uploadtext, "Successfully uploaded Thumbnail");
        f->thumbnailimage_added = true;
        f->thumbnail_sector = false;
        // Tells BuildRecord to use the new media instead of the edited item's own.
        if (f->updatingEntry) f->thumbnailimage_updated = true;
        f->StartRoutine(f->upload360image());
      } else if (which == &f->image360_sector) {
        SetText(f->uploadtext, "Successfully uploaded 360 Image");
        f->image_360_added = true;
        f->image360_sector = false;
        if (f->updatingEntry) f->image_360_updated = true;
        // A stereo image still needs its second picture, so another run follows. Otherwise the
        // mono slot is marked as done and the record is written at once.
        if (stereo) {
          f->StartRoutine(f->upload360image());
          return;
        }
        f->image_360_mono_added = true;
        SetText(f->uploadtext, "Creating a new entry for your image");
        f->addimage360entry(f->Title ? f->Title->text() : "", {}, {}, f->IdToken());
      } else {
        SetText(f->uploadtext, "Successfully uploaded 360 Image Mono");
        f->image_360_mono_added = true;
        f->image360mono_sector = false;
        SetText(f->uploadtext, "Creating a new entry for your image");
        if (f->updatingEntry) f->image_360_mono_updated = true;
        f->addimage360entry(f->Title ? f->Title->text() : "", {}, {}, f->IdToken());
      }
    };
    const TextCallback failed = [self](const std::string& message) {
      engine::Log::Info("Image not added to database " + message);
      if (auto* f = self.Get()) f->FailUpload(message);
    };
    // The wait covers one transfer. The next picture is started from the callback, so this run
    // ends here.
    co_await storage->Uploadfile(pass.slot->sprite->texture(), file, uploaded, failed);
    co_return;
  }
  // Reached when no picture is outstanding, for instance in an edit that changes only text.
  SetText(uploadtextSpecific, "");
  if (draft && !thumbnailimage_added && !image_360_added && !image_360_mono_added) engine::Log::Info(" go to save to draft");
  addimage360entry(Title ? Title->text() : "", {}, {}, IdToken());
}

// Files the media under the first sector flag that is set, with the author's taking precedence.
// Media that arrives while no flag is set is not stored, so a flag must stay set until its media
// has been delivered.
void UploadContent::uploadeddata(const std::shared_ptr<Media>& media) {
  if (!media) return;
  engine::Log::Info("get media" + media->id.value_or(""));
  if (author_sector) {
    currentmedia = media;
    engine::Log::Info("Get author media");
  } else if (thumbnail_sector) {
    thumbnailselected = media;
    engine::Log::Info("Get thumbnail media");
  } else if (image360_sector) {
    selectedimage_360 = media;
    engine::Log::Info("Get image360 media");
  } else if (image360mono_sector) {
    selectedimage360mono = media;
    engine::Log::Info("Get image360mono media");
  }
}

// Collects the form into a record without sending it. The edit state must still be intact, and for
// a new item `pendingId_` must already be set; the media for the 360 picture and the thumbnail
// must be in place because their ids are read directly.
std::shared_ptr<Image360> UploadContent::BuildRecord(const std::optional<float>& latitude,
                                                      const std::optional<float>& longitude) {
  const bool editing = updatingEntry && initializedImageData;
  if (editing) {
    // Pictures not uploaded anew in this edit keep the item's own media.
    if (!image_360_updated) {
      selectedimage_360 = MediaWithId(initializedImageData->imageId.first().value_or(""));
      engine::Log::Info("Image 360 updated");
    }
    if (!thumbnailimage_updated) {
      thumbnailselected = MediaWithId(initializedImageData->thumbnail.first().value_or(""));
      engine::Log::Info("Thubnail updated");
    }
    if (!image_360_mono_updated) {
      selectedimage360mono = MediaWithId(initializedImageData->imagemonoId.first().value_or(""));
      engine::Log::Info("Image 360 mono updated");
    }
  }
  auto record = std::make_shared<Image360>();
  const std::string user = UserId();
  const auto now = KestrionCommons::Services::SystemLocalNow();
  ModelNs::Meta meta;
  meta.CreatedBy = user;
  meta.lastModifiedBy = user;
  meta.lastModifiedDate = now;
  // An edit keeps the original creation dates and changes only the modification date.
  if (editing && initializedImageData->meta) {
    meta.createDate = initializedImageData->meta->createDate;
    meta.createdDate = initializedImageData->meta->createdDate;
  } else {
    meta.createDate = now;
    meta.createdDate = now;
  }
  record->meta = meta;
  // An edited item keeps its id and view count, so the saved record takes the place of the old
  // one. A new item starts with "0" views.
  record->id = editing ? initializedImageData->id : ModelNs::OptionalText(pendingId_);
  record->views = editing ? initializedImageData->Views().value_or("0") : std::string("0");
  const bool stereo = isstereo && isstereo->isOn();
  // For an edited item the stored value wins over the toggle on the form.
  record->stereoscopic = editing ? initializedImageData->stereoscopic : std::optional<bool>(stereo);
  record->imageId = std::vector<std::string>{selectedimage_360->id.value_or("")};
  // Without stereo both fields name the same 360 picture.
  record->imagemonoId =
      std::vector<std::string>{(stereo ? selectedimage360mono : selectedimage_360)->id.value_or("")};
  // Overrides the choice above when neither picture was replaced. For an item with picture A and
  // mono picture B and the toggle off, the line above gives A and this puts B back.
  if (editing && !image_360_updated && !image_360_mono_updated) {
    record->imagemonoId = std::vector<std::string>{std::string(initializedImageData->imagemonoId.first().value_or(""))};
  }
  record->thumbnail = std::vector<std::string>{thumbnailselected->id.value_or("")};
  record->author = selectedauthor ? selectedauthor->id : std::nullopt;
  std::vector<ModelNs::CategoryId> chosen;
  for (const auto& category : selectedcategory) {
    ModelNs::CategoryId entry;
    entry.category = category->id;
    // Each entry gets a freshly drawn key, in an edit as well, so keys do not carry over from the
    // earlier record.
    entry.uniqueKey = randomgen();
    chosen.push_back(entry);
  }
  record->categories = chosen;
  // Edits are reset too, so a changed item has to be approved again.
  record->approved = false;
  record->description = Description ? Description->text() : "";
  record->latitude = latitude;
  record->longitude = longitude;
  record->offsetRotation = 0;
  std::vector<ModelNs::TagId> tagIds;
  // `selecteditems` decides whether there are tags at all, while the ids come from `Selected`.
  if (!selecteditems.empty()) {
    for (const auto& tag : Selected) {
      ModelNs::TagId entry;
      entry.tag = tag->id;
      entry.uniqueKey = randomgen();
      tagIds.push_back(entry);
    }
  }
  record->tags = tagIds;
  record->title = Title ? Title->text() : "";
  record->draft = draft;
  return record;
}

// The title argument is unused because BuildRecord reads the title from the form. Both callbacks
// may be empty.
void UploadContent::addimage360entry(std::string, ResponseCallback onSuccess, TextCallback onFailure,
                                     std::string idToken) {
  std::optional<float> latitude, longitude;
  // The position is checked before anything is drawn, built or sent, so a bad value leaves the
  // stored data as it was.
  if (std::string error; !ReadPosition(latitude, longitude, error)) return FailUpload(error);
  const bool editing = updatingEntry && initializedImageData;
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (client == nullptr) return FailUpload("no backend");
  engine::Ref<UploadContent> self(this);
  // Shared by the id search and both kinds of write. The caller's callback runs even if the form
  // is gone; the form's own handling needs it alive.
  const auto failed = [self, onFailure](const std::string& message) {
    engine::Log::Info("Image360 Not Added  " + message);
    if (onFailure) onFailure(message);
    if (auto* f = self.Get()) f->FailUpload(message);
  };
  if (draft) {
    // A new draft's id is drawn without asking the database.
    if (!editing) pendingId_ = randomgen();
    auto record = BuildRecord(latitude, longitude);
    record->draft = true;
    engine::Log::Info("upload draft");
    // Must come after BuildRecord, because it clears `updatingEntry`, and the record would then be
    // built as a new item with a new creation date.
    if (editing) OnDeleteLocal();
    StartRoutine(SaveDraft(record));
    return;
  }
  if (editing) {
    auto record = BuildRecord(latitude, longitude);
    client->UpdateImage360(
        *record,
        [self, record, onSuccess](const FirebaseResponse& reply) {
          auto* f = self.Get();
          if (f == nullptr) return;
          engine::Log::Info("Image360 added : " + std::to_string(reply.responseCode));
          if (onSuccess) onSuccess(reply);
          f->getdata();
          SetShown(f->DeletefromDatabase, false);
          SetShown(f->DeletefromMyuploads, false);
          // An update sends the same two mails as a new upload, in line with the approval being
          // reset.
          f->SendMails(record->id.value_or(""), record->title.value_or(""));
          SetText(f->uploadtext, "");
          engine::Log::Info("Successfully updated a new entry for your image !");
          f->FinishPanel("Your Image has been successfully updated");
          // Taken before cleardata() runs, since the id is still needed for the removal and the
          // log line below.
          const std::string editedId = f->initializedImageData ? f->initializedImageData->id.value_or("") : "";
          // The edited entry is replaced by the saved record under its id.
          if (auto* users = UserController::Instance()) users->RemovefromMyImageUploads(editedId);
          f->updatingEntry = false;
          f->cleardata();
          // Runs after the old entry has been removed, so the list ends up with the saved record
          // under that id.
          f->addtoupload(record->id.value_or(""), record);
          if (auto* backend = FirebaseDatabaseOrvovr::Instance()) backend->TryUpdateDatabaseLocal();
          engine::Log::Info(editedId + "!= " + record->id.value_or(""));
          // Raised last, when the local list and the edit state are already up to date for the
          // listeners.
          f->updatesuccessful.Invoke();
        },
        failed, idToken);
    return;
  }
  WithFreeId(
      FirebaseDatabaseOrvovr::IMAGESADD_SECTOR,
      [self, latitude, longitude, onSuccess, failed, idToken](std::string id) {
        auto* f = self.Get();
        auto* backend = FirebaseDatabaseOrvovr::Instance();
        if (f == nullptr || backend == nullptr) return;
        // Set before BuildRecord, which takes a new record's id from it. The other fields are read
        // from the form at this moment, after the database has answered, whereas the position was
        // read before the search.
        f->pendingId_ = id;
        auto record = f->BuildRecord(latitude, longitude);
        backend->WriteImage360(
            *record,
            [self, record, onSuccess](const FirebaseResponse& reply) {
              auto* form = self.Get();
              if (form == nullptr) return;
              engine::Log::Info("Image360 added : " + std::to_string(reply.responseCode));
              if (onSuccess) onSuccess(reply);
              form->getdata();
              form->SendMails(record->id.value_or(""), record->title.value_or(""));
              SetText(form->uploadtext, "");
              engine::Log::Info("Successfully created a new entry for your image");
              form->FinishPanel("Your Image has been successfully uploaded");
              // Raised before the edit state and the form are cleared, unlike in the update above.
              form->uploadsuccessful.Invoke();
              form->updatingEntry = false;
              form->cleardata();
              if (auto* users = UserController::Instance()) users->UpdateUser();
            },
            failed, idToken);
      },
      failed);
}

// Keeps the draft in the user's own upload list and sends no mails. The record is passed by value
// so that it stays alive across the wait.
engine::Routine UploadContent::SaveDraft(std::shared_ptr<Image360> record) {
  co_await engine::Seconds(0.5f);
  addtoupload(record->id.value_or(""), record);
  engine::Log::Info("Upload draft remove previous");
  FinishPanel("Your Image has been successfully saved as Draft");
  engine::Log::Info("Uploading panel turn off");
  updatesuccessful.Invoke();
  engine::Log::Info("event invoked");
  engine::Log::Info("check update user");
  updatingEntry = false;
  cleardata();
}

// Needs a signed-in user; without one nothing is stored and the profile event is raised instead.
void UploadContent::addtoupload(const std::string& id, std::shared_ptr<Image360> image) {
  auto* users = UserController::Instance();
  if (users == nullptr || !users->GetUser()) {
    engine::Log::Info("cant add to fav if user is null");
    TopBarUI::OnProfileClickEvent.Invoke();
    return;
  }
  users->AddMyUploadImages(id, std::move(image));
}

// Takes the edited item out of the user's local list. The edit is ended and the event raised even
// if there was no user or item to remove.
void UploadContent::OnDeleteLocal() {
  auto* users = UserController::Instance();
  if (users != nullptr && initializedImageData) {
    users->RemovefromMyImageUploads(initializedImageData->id.value_or(""));
  }
  updatingEntry = false;
  updatesuccessful.Invoke();
}

}  // namespace OrvoMobilePlayer::UI
