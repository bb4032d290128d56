/*
 * Uploads a picture as PNG under several storage paths and then records it in the database as a
 * media entry. Both routines first check that there is a picture, a signed-in user and an
 * encoding, then put the files, and write the record only if every put succeeded. Uploadfile puts
 * one file after another and stops at the first failure; UploadProfileBackgroundImage lets the
 * full file overlap the others and judges the failures at the end. Progress and status text go to
 * the database client's public fields.
 */
#include "backend/storage/storage_upload_pictures.h"

#include <sodium.h>

#include <utility>
#include <vector>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/storage/storage_upload.h"
#include "backend/user/user_controller.h"
#include "engine/core/log.h"

namespace {

using KestrionCommons::Controllers::UserController;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
using KestrionCommons::Firebase::Storage::StorageService;
using KestrionCommons::Firebase::Storage::StorageTask;
namespace Model = KestrionCommons::Firebase::Model;

constexpr const char* kContentType = "image/png";
// Pictures are 8-bit RGBA in memory, whatever file they came from.
constexpr const char* kPixelFormat = "RGBA32";

void SetProgress(std::uint64_t transferred, std::uint64_t total) {
  if (auto* backend = FirebaseDatabaseOrvovr::Instance()) {
    // An upload of zero bytes counts as complete, which also avoids dividing by zero.
    backend->uploadprogress = total == 0 ? 1.0f : static_cast<float>(transferred) / static_cast<float>(total);
  }
}

// The text is set with each report, not when the observer is made, so it changes once that put
// makes progress.
KestrionCommons::Firebase::Storage::ProgressObserver ProgressWithText(std::string text) {
  return [text = std::move(text)](std::uint64_t transferred, std::uint64_t total) {
    SetProgress(transferred, total);
    if (auto* backend = FirebaseDatabaseOrvovr::Instance()) backend->uploadtext = text;
  };
}

// A copy 300 wide and 200 high would give "300_200_100". The same text names the storage folder
// and the size entry in the record, so the two must stay in step.
std::string SizePath(const OrvoVRFirebaseStorage::SizedCopy& copy) {
  return std::to_string(copy.width) + "_" + std::to_string(copy.height) + "_100";
}

// With no user controller the token is empty, and PutBytesAsync then sends no Authorization
// header.
std::string IdToken() {
  const auto* users = UserController::Instance();
  return users != nullptr ? users->IdToken() : std::string();
}

std::shared_ptr<StorageTask> Put(const std::string& name, std::string bytes,
                                 KestrionCommons::Firebase::Storage::ProgressObserver progress) {
  return StorageService::Current().GetReference(name).PutBytesAsync(std::move(bytes), kContentType, std::move(progress),
                                                                   IdToken());
}

// The first failure of the puts, empty when they all succeeded.
std::string FirstFailure(const std::vector<std::shared_ptr<StorageTask>>& puts) {
  // Goes by the order of the list, not by which put failed first. A put still running does not
  // count as faulted, so callers must await them all beforehand.
  for (const auto& put : puts) {
    if (put->IsFaulted()) return put->Exception();
  }
  return {};
}

void Fail(const OrvoVRFirebaseStorage::TextCallback& onFailure, const std::string& text) {
  engine::Log::Info("Failed  to upload due to " + text);
  if (onFailure) onFailure(text);
}


}  // namespace

// The title goes in unescaped; StorageReference strips the leading slash and escapes the rest when
// it builds the URL.
std::string OrvoVRFirebaseStorage::FilePath(const std::string& title) { return "/flamelink/media/" + title + ".png"; }

std::string OrvoVRFirebaseStorage::Copy240Path(const std::string& title) {
  return "/flamelink/media/sized/240/" + title + ".png";
}

// The index goes straight into kSizedCopies and must be within that array.
std::string OrvoVRFirebaseStorage::SizedPath(std::size_t copy, const std::string& title) {
  return "/flamelink/media/sized/" + SizePath(kSizedCopies[copy]) + "/" + title + ".png";
}

// Calling sodium_init again is harmless: it returns 1 when already initialised, and only a
// negative result yields an empty id.
std::string OrvoVRFirebaseStorage::RandomGuid() {
  // Record keys in a database other clients write to: bytes from the system's generator, never a
  // generator seeded once per process.
  if (sodium_init() < 0) return {};
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  // Keeps the low four bits and forces the high four to 4: 0xAB becomes 0x4B.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
  // Forces the top two bits to 10: 0xFF becomes 0xBF.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  // Sixteen bytes give 32 hex digits, plus the terminating zero that sodium_bin2hex writes.
  char hex[33];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  const std::string h(hex);
  // Cuts the digits into the usual groups of 8, 4, 4, 4 and 12.
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

// Gives null when nobody is signed in, since the record needs a creator.
std::shared_ptr<Model::Media> OrvoVRFirebaseStorage::BuildMedia(const std::string& id, const std::string& title,
                                                               const std::string& folderId) const {
  const auto* users = UserController::Instance();
  if (users == nullptr || !users->currentUser) return nullptr;
  auto media = std::make_shared<Model::Media>();
  media->id = id;
  Model::Meta meta;
  meta.createdDate = localClock();
  // Copied instead of reading the clock again, so a new record has equal dates.
  meta.lastModifiedDate = meta.createdDate;
  // The signed-in account's user id: the user record's own id is never set in real use.
  meta.CreatedBy = users->currentUser->LocalId;
  meta.lastModifiedBy = users->currentUser->LocalId;
  media->meta = meta;
  media->ContentType = kContentType;
  media->File = title + ".png";
  media->Type = "images";
  media->FolderId = folderId;
  std::vector<Model::Size> sizes;
  for (std::size_t i = 0; i < 2; ++i) sizes.push_back({kSizedCopies[i].height, kSizedCopies[i].width, SizePath(kSizedCopies[i]), 1});
  media->Sizes = std::move(sizes);
  return media;
}

namespace {

// Reports the record write; the callbacks are copies (a coroutine's parameters must not be captured).
void WriteRecord(bool profile, std::shared_ptr<Model::Media> media, OrvoVRFirebaseStorage::TextCallback onSuccess,
                 OrvoVRFirebaseStorage::TextCallback onFailure) {
  auto* backend = FirebaseDatabaseOrvovr::Instance();
  if (backend == nullptr) {
    Fail(onFailure, "no backend client");
    return;
  }
  // Read before media is moved into the database call; the success callback reports this id.
  const std::string id = media->id.value_or("");
  auto success = [id, onSuccess](const KestrionCommons::Firebase::Database::FirebaseResponse&) {
    engine::Log::Info("Imaged added to database : " + id);
    if (onSuccess) onSuccess(id);
  };
  auto failure = [onFailure](const std::string& text) {
    engine::Log::Info("Image not added to database " + text);
    if (onFailure) onFailure(text);
  };
  // The database refuses writes without a token; the uploader's own token authorises the record.
  if (profile) {
    backend->Updateprofileimages(std::move(media), success, failure, IdToken());
  } else {
    backend->WriteImage(std::move(media), success, failure, IdToken());
  }
}

// A precondition the upload cannot start without; empty when all hold.
std::string Unready(const std::shared_ptr<engine::Texture>& image, const std::string& png) {
  // Tested first because a missing picture also leaves the PNG empty, and the caller should hear
  // the real cause.
  if (!image) return "there is no picture";
  if (UserController::Instance() == nullptr || !UserController::Instance()->currentUser) return "nobody is signed in";
  if (png.empty()) return "the picture could not be encoded";
  return {};
}

}  // namespace

engine::Routine OrvoVRFirebaseStorage::Uploadfile(std::shared_ptr<engine::Texture> image, std::string title,
                                                  TextCallback onSuccess, TextCallback onFailure) {
  // Local copies, since these are passed on to callbacks that can outlive the coroutine's
  // parameters.
  const TextCallback success = onSuccess;
  const TextCallback failure = onFailure;
  // Reset ahead of the checks, so a refused upload does not show the progress of the one before.
  if (auto* backend = FirebaseDatabaseOrvovr::Instance()) backend->uploadprogress = 0.0f;
  const std::string png = image ? image->EncodeToPNG() : std::string();
  if (const std::string why = Unready(image, png); !why.empty()) {
    Fail(failure, why);
    co_return;
  }
  engine::Log::Info(kPixelFormat);
  if (auto* backend = FirebaseDatabaseOrvovr::Instance()) backend->uploadtext = "Uploading";

  // A put that fails ends the upload: a record must never describe files that are not there.
  std::vector<std::pair<std::string, KestrionCommons::Firebase::Storage::ProgressObserver>> copies = {
      {FilePath(title), SetProgress}, {Copy240Path(title), ProgressWithText("Resizing (7)")}};
  // The labels count down after the "(7)" of the 240 copy: i = 0 shows "Resizing 6", i = 1
  // "Resizing 5".
  for (std::size_t i = 0; i < std::size(kSizedCopies); ++i) {
    copies.emplace_back(SizedPath(i, title), ProgressWithText("Resizing " + std::to_string(6 - i)));
  }
  for (std::size_t i = 0; i < copies.size(); ++i) {
    // The file and the 240 copy share one encoding; every sized copy is encoded anew.
    const auto put = Put(copies[i].first, i < 2 ? png : image->EncodeToPNG(), copies[i].second);
    // The first two entries are the file and the 240 copy, so i = 2 is logged as 0. The line
    // appears when the put has been started, before its outcome is known.
    if (i >= 2) engine::Log::Info("uploaded" + std::to_string(i - 2) + "files");
    co_await put;
    if (put->IsFaulted()) {
      Fail(failure, put->Exception());
      co_return;
    }
  }

  auto media = BuildMedia(newGuid(), title, CONTENT_FOLDER_ID);
  WriteRecord(false, std::move(media), success, failure);

  // The record is already on its way, so a failure here is only logged and reaches neither
  // callback.
  auto url = StorageService::Current().GetReference(Copy240Path(title)).GetDownloadUrlAsync();
  co_await url;
  if (url->IsFaulted()) {
    engine::Log::Info("Failed  to get downloaded url due to " + url->Exception());
  } else {
    // The query holds the download token.
    engine::Log::Info("Downloaded url" + engine::Log::Url(url->Result()));
  }
}

// The caller supplies the record id, where Uploadfile makes a new one, and the entry goes to the
// profile folder through Updateprofileimages.
engine::Routine OrvoVRFirebaseStorage::UploadProfileBackgroundImage(std::shared_ptr<engine::Texture> image,
                                                                    std::string title, std::string id,
                                                                    TextCallback onSuccess, TextCallback onFailure) {
  const TextCallback success = onSuccess;
  const TextCallback failure = onFailure;
  const std::string recordId = id;
  const std::string png = image ? image->EncodeToPNG() : std::string();
  if (const std::string why = Unready(image, png); !why.empty()) {
    Fail(failure, why);
    co_return;
  }
  engine::Log::Info(kPixelFormat);

  // Keeps every put for the check at the end; a failure does not stop the later ones from being
  // sent.
  std::vector<std::shared_ptr<StorageTask>> puts;
  const auto full = Put(FilePath(title), png, SetProgress);
  const auto copy240 = Put(Copy240Path(title), png, ProgressWithText("Resizing (7)"));
  puts = {full, copy240};
  // Only the 240 copy is waited for here; the full file may still be under way during the sized
  // copies.
  co_await copy240;
  for (std::size_t i = 0; i < 2; ++i) {
    const auto put = Put(SizedPath(i, title), image->EncodeToPNG(), ProgressWithText("Resizing " + std::to_string(6 - i)));
    puts.push_back(put);
    engine::Log::Info("uploaded" + std::to_string(i) + "files");
    co_await put;
  }
  // Must precede FirstFailure, which would take an unfinished put for a good one and let the
  // record be written too early.
  co_await full;
  if (const std::string why = FirstFailure(puts); !why.empty()) {
    Fail(failure, why);
    co_return;
  }
  WriteRecord(true, BuildMedia(recordId, title, PROFILE_FOLDER_ID), success, failure);
}
