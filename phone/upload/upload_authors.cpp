/*
 * Handles the author part of an upload: choosing one of the user's own authors or creating a new
 * one with a logo. A new author goes through a chain of callbacks: addauthorimage stores the
 * picture, its success callback calls addauthorentry, and that draws a free id, writes the author
 * and calls confirmupload again to go on with the item's pictures. Failures reported along the
 * chain end in FailUpload, which makes the form usable again. The callbacks hold an engine::Ref to
 * the form and check it before use, since the form may be gone when a reply arrives.
 */
#include "backend/database/firebase_database_orvovr.h"
#include "backend/database/storage_urls.h"
#include "backend/spreadsheets/services_local_time.h"
#include "backend/storage/storage_upload_pictures.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "phone/framework/widgets.h"
#include "phone/upload/record_ids.h"
#include "phone/upload/upload_content.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::EscapeObjectPath;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
namespace ModelNs = KestrionCommons::Firebase::Model;

void UploadContent::addNewAuthor(bool on) {
  if (!on) {
    ShowAll(AuthorInput, false);
    return;
  }
  if (authors) {
    ShowAll(AuthorInput, true);
    // While an existing entry is being edited, the chooser's current choice is not applied here,
    // so showing the inputs leaves selectedauthor as it was.
    if (!updatingEntry) UpdateAuthor();
    StartRoutine(delay(0.3f));
    return;
  }
  ShowError("You don't have any local Authors");
  if (auto* scroll = scrollbar.Get()) scroll->SetVerticalNormalizedPosition(0.0f);
  // Switched back without an event, which would otherwise run this method a second time with
  // false.
  if (auto* t = addauthor.Get()) t->SetIsOnWithoutNotify(false);
  ShowAll(AuthorInput, false);
}

void UploadContent::UpdateAuthor() {
  auto* d = DropDownAuthor.Get();
  if (d == nullptr || d->value() < 0 || d->value() >= static_cast<int>(d->options.size())) return;
  const std::string chosen = d->options[static_cast<std::size_t>(d->value())].text;
  SetText(Authorname, chosen);
  // The label has already followed the chooser; selectedauthor changes only while the toggle is
  // on.
  if (!authors || !addauthor || !addauthor->isOn()) return;
  for (const auto& author : *authors) {
    if (author->Name == chosen) {
      selectedauthor = author;
      engine::Log::Info("author selected");
    }
  }
}

void UploadContent::uploadingprogress(int, const std::string& pass) {
  uploading = true;
  SetText(uploadtextSpecific, pass);
}

engine::Routine UploadContent::addauthorimage() {
  author_sector = true;
  uploadingprogress(1, "Author Image");
  auto* storage = OrvoVRFirebaseStorage::instance.Get();
  auto* slot = AuthorImage.Get();
  if (storage == nullptr || slot == nullptr || !slot->sprite) {
    FailUpload("the picture uploader is missing");
    co_return;
  }
  engine::Ref<UploadContent> self(this);
  // The object's name holds the author's id, so same-named authors keep their own logos.
  const std::string file = SafeObjectName(Author_inputfield ? Author_inputfield->text() : "") + "_" + randomgen();
  // The callbacks are named before the wait: they own handles, which must not be made inside it.
  const TextCallback uploaded = [self](const std::string& mediaId) {
    auto* form = self.Get();
    if (form == nullptr) return;
    engine::Log::Info("Imaged added to database : " + mediaId);
    // ShowStatus copies the client's text into uploadtext on each frame while uploading is set, so
    // the flag has to drop before this message is written.
    form->uploading = false;
    SetText(form->uploadtext, "Creating new Author");
    form->addauthorentry(
        "",
        [self](const FirebaseResponse& reply) {
          if (auto* f = self.Get()) SetText(f->uploadtext, "Successfully created a new Author");
          engine::Log::Info("Author added : " + std::to_string(reply.responseCode));
        },
        [](const std::string& message) { engine::Log::Info("Author Not Added  " + message); }, form->IdToken());
  };
  const TextCallback failed = [self](const std::string& message) {
    engine::Log::Info("Image not added to database " + message);
    if (auto* form = self.Get()) form->FailUpload(message);
  };
  co_await storage->Uploadfile(slot->sprite->texture(), file, uploaded, failed);
}

// The first argument is ignored: the name is read from the input field once an id has been found.
// onFailure hears only of a failed write, while a lacking backend or id goes straight to
// FailUpload.
void UploadContent::addauthorentry(std::string, ResponseCallback onSuccess, TextCallback onFailure, std::string idToken) {
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (client == nullptr) return FailUpload("no backend");
  engine::Ref<UploadContent> self(this);
  WithFreeId(FirebaseDatabaseOrvovr::AUTHORS_SECTOR, [self, onSuccess, onFailure, idToken](std::string id) {
    auto* form = self.Get();
    auto* backend = FirebaseDatabaseOrvovr::Instance();
    if (form == nullptr || backend == nullptr) return;
    auto author = std::make_shared<Author>();
    author->id = id;
    ModelNs::Meta meta;
    meta.CreatedBy = form->UserId();
    meta.createDate = KestrionCommons::Services::SystemLocalNow();
    meta.lastModifiedBy = meta.CreatedBy;
    meta.lastModifiedDate = meta.createDate;
    author->meta = meta;
    author->Name = form->Author_inputfield ? form->Author_inputfield->text() : "";
    const auto& media = *form->currentmedia;
    engine::Log::Info(media.id.value_or(""));
    // Index 1 needs at least two sizes. With fewer, FileUrl is not set here and only the media id
    // in Logo points to the picture.
    if (media.Sizes && media.Sizes->size() > 1) {
      author->FileUrl = FirebaseDatabaseOrvovr::DB_STORAGE_BASE +
                        EscapeObjectPath(FirebaseDatabaseOrvovr::DB_MEDIA_PATH + "sized/" + (*media.Sizes)[1].Path.value_or("") +
                                         "/" + media.File.value_or("")) +
                        ModelNs::Media::MEDIA_ALT_PARAM;
    }
    author->Logo = std::vector<std::string>{media.id.value_or("")};
    backend->Writeauthor(
        *author,
        [self, author, onSuccess](const FirebaseResponse& reply) {
          auto* f = self.Get();
          if (f == nullptr) return;
          f->selectedauthor = author;
          if (onSuccess) onSuccess(reply);
          f->author_sector = false;
          if (auto* users = UserController::Instance()) users->AddLocalAuthor(author->id.value_or(""));
          // Has to be set before confirmupload, which would otherwise find no stored author and
          // start addauthorimage again. The run continues through confirmupload and not publish,
          // because uploadrunning is still set and publish would return at once.
          f->authorimage_addeedtodb = true;
          f->confirmupload();
        },
        [self, onFailure](const std::string& message) {
          if (onFailure) onFailure(message);
          if (auto* f = self.Get()) f->FailUpload(message);
        },
        idToken);
  }, [self](const std::string& message) {
    if (auto* f = self.Get()) f->FailUpload(message);
  });
}

}  // namespace OrvoMobilePlayer::UI
