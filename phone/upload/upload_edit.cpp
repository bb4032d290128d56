/*
 * Prefills the upload form for a blank item or an existing one, and deletes an existing item from
 * the catalogue. The prefill of an existing item is a coroutine: it resets the form, copies texts
 * and flags, then spreads category, tags and author over later frames while the pictures load, and
 * sets prefillDone once every picture has answered. The deletion runs through callbacks: first the
 * image record, then its media records without waiting for one another, then the form is reset.
 * updatingEntry and initializedImageData tell which item the form holds, and uploadrunning keeps a
 * deletion from starting during another run.
 */
#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/database/storage_urls.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"
#include "phone/framework/widgets.h"
#include "phone/upload/upload_content.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using KestrionCommons::Firebase::Database::FullSizeUrl;

namespace {

// The shortest text that reads back as the same number, in the C locale's form.
std::string NumberText(float value) {
  // to_chars writes no terminating zero, so the string is built from the range up to end. 32
  // characters are enough for the shortest form of a float.
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}

// False for an item without a media id and also while there is no database client, so the picture
// then counts as not yet added.
bool InMediaIndex(std::optional<std::string_view> id) {
  auto* client = FirebaseDatabaseOrvovr::Instance();
  return client != nullptr && id && client->GetMedia(id) != nullptr;
}

}  // namespace

void UploadContent::NewItem() {
  updatingEntry = false;
  initializedImageData.reset();
  // A blank form has no pictures to wait for, so it counts as filled from the start.
  prefillDone = true;
  SetShown(DeletefromDatabase, false);
  SetShown(DeletefromMyuploads, false);
  SetShown(uploadSuccessPanel, false);
  cleardata();
  getdata();
  ScrollToTop();
}

// Holds the item by shared_ptr, so it outlives every wait below. A null item ends the routine
// before the form is touched. prefillDone stays false until the last step, which lets a caller
// tell a half-filled form from a ready one.
engine::Routine UploadContent::InitializeImagedata(std::shared_ptr<Image360> item) {
  if (!item) co_return;
  prefillDone = false;
  updatingEntry = true;
  thumbnailimage_updated = image_360_updated = image_360_mono_updated = false;
  cleardata();
  getdata();
  SetShown(DeletefromDatabase, true);
  SetShown(DeletefromMyuploads, true);
  SetShown(uploadSuccessPanel, false);
  initializedImageData = item;
  SetText(uploadheadermsgtext, "Updating");
  if (auto* f = Title.Get()) f->SetText(item->title.value_or(""));
  draft = item->draft;
  if (item->draft) {
    SetShown(DeletefromDatabase, false);
    SetText(uploadbuttontext, "Publish");
  } else {
    SetText(uploadbuttontext, "Update");
  }
  if (auto* f = Description.Get()) f->SetText(item->description.value_or(""));
  if (auto* f = Latitude.Get()) f->SetText(NumberText(item->Latitude()));
  if (auto* f = Longitude.Get()) f->SetText(NumberText(item->Longitude()));
  if (auto* t = isstereo.Get()) t->SetIsOn(item->Stereoscopic());
  // A picture whose media left the catalogue (the item was deleted from it) is uploaded again.
  thumbnailimage_added = InMediaIndex(item->thumbnail.first());
  image_360_added = InMediaIndex(item->imageId.first());
  image_360_mono_added = InMediaIndex(item->imagemonoId.first());

  // Pictures still loading. The count lives on the heap because the callbacks and the suspended
  // coroutine each hold a share of it.
  auto loading = std::make_shared<int>(0);
  const auto load = [&loading](std::optional<std::string_view> mediaId, const engine::Ref<engine::Image>& slot) {
    const auto url = FullSizeUrl(mediaId);
    if (!url) return;
    ++*loading;
    // Success and failure both count down, so a picture that cannot be loaded does not keep the
    // wait at the end from finishing.
    LoadPicture(url, slot, [loading] { --*loading; }, [loading](std::string) { --*loading; });
  };
  load(item->thumbnail.first(), Thumbnail);
  load(item->imageId.first(), Image_360);
  if (item->Stereoscopic()) load(item->imagemonoId.first(), Image360mono);
  co_await engine::NextFrame();

  // Just the item's first category is shown. The dropdown is set without notifying its listeners,
  // so the label and selectedcategory have to be set here by hand.
  if (item->categories && !item->categories->empty()) {
    const auto wanted = item->categories->front().category;
    for (std::size_t i = 0; i < categories.size(); ++i) {
      if (categories[i]->id != wanted) continue;
      co_await engine::Seconds(0.5f);
      SetText(Categoryname, categories[i]->title.value_or(""));
      if (auto* d = DropDownCategory.Get()) d->SetValueWithoutNotify(static_cast<int>(i));
      selectedcategory.clear();
      selectedcategory.push_back(categories[i]);
      engine::Log::Info("Select category" + std::to_string(i));
    }
  }
  // Walks the form's tags in the outer loop, so chips come in that order and an id the form does
  // not know is dropped. Each match waits half a second: three tags take 1.5 seconds.
  if (item->tags) {
    for (const auto& tag : tags) {
      for (const auto& entry : *item->tags) {
        if (entry.tag != tag->id) continue;
        co_await engine::Seconds(0.5f);
        additem(tag);
      }
    }
  }
  if (authors) {
    for (std::size_t i = 0; i < authors->size(); ++i) {
      if ((*authors)[i]->id != item->author) continue;
      co_await engine::Seconds(0.5f);
      SetText(Authorname, (*authors)[i]->Name.value_or(""));
      if (auto* d = DropDownAuthor.Get()) d->SetValueWithoutNotify(static_cast<int>(i));
      if (auto* t = addauthor.Get()) t->SetIsOn(true);
      selectedauthor = (*authors)[i];
    }
  }
  const auto loaded = [loading] { return *loading == 0; };
  co_await engine::Until(loaded);
  prefillDone = true;
}

void UploadContent::OnDeletefromDatabase() {
  auto* client = FirebaseDatabaseOrvovr::Instance();
  if (client == nullptr || !initializedImageData || uploadrunning) return;
  SetShown(uploadingpanel, true);
  uploadrunning = true;
  SetText(uploadheadermsgtext, "Deleting");
  // Replies may arrive after the form is gone, so the callbacks reach it through this reference
  // and check it first. The item is held separately because it is still needed after cleardata.
  engine::Ref<UploadContent> self(this);
  auto item = initializedImageData;
  const auto failed = [self](const std::string& message) {
    if (auto* f = self.Get()) f->FailUpload(message);
  };
  client->DeleteImage360(
      *item,
      [self, item, failed](const FirebaseResponse&) {
        auto* f = self.Get();
        auto* backend = FirebaseDatabaseOrvovr::Instance();
        if (f == nullptr || backend == nullptr) return;
        f->getdata();
        // Each media record once (a mono item names its 360 picture twice).
        std::vector<std::string> ids;
        for (const auto& id : {item->imageId.first(), item->imagemonoId.first(), item->thumbnail.first()}) {
          if (id && !id->empty() && std::find(ids.begin(), ids.end(), *id) == ids.end()) ids.emplace_back(*id);
        }
        // Deletions still to be answered. A mono item with 360 picture "a" and thumbnail "b" gives
        // the ids a and b, so this starts at 2.
        auto left = std::make_shared<std::size_t>(ids.size());
        // Called after each successful media delete; the call that brings the count to zero closes
        // the run. With two ids the first call goes from 2 to 1 and returns. A failed delete goes
        // to FailUpload and does not count down.
        const auto finished = [self, item, left] {
          if (--*left != 0) return;
          auto* form = self.Get();
          if (form == nullptr) return;
          SetShown(form->uploadingpanel, false);
          form->uploadrunning = false;
          form->updatingEntry = false;
          form->cleardata();
          item->draft = true;  // it stays among the user's uploads, unpublished
          if (auto* users = UserController::Instance()) users->UpdateUser();
          form->updatesuccessful.Invoke();
        };
        if (ids.empty()) {
          // Without media the count is 0 and the decrement in finished would wrap round to a huge
          // number. Raising it to 1 makes this single call the closing one.
          ++*left;
          finished();
          return;
        }
        for (const auto& id : ids) {
          backend->WriteToDatabase(
              FirebaseDatabaseOrvovr::ORVOVR_MEDIAADD_DB + id + FirebaseDatabaseOrvovr::JSON_END, "", "DELETE",
              [finished](const FirebaseResponse&) { finished(); },
              [failed](const FirebaseResponse& reply) { failed(reply.response); }, std::nullopt, f->IdToken());
        }
      },
      failed, IdToken());
}

}  // namespace OrvoMobilePlayer::UI
