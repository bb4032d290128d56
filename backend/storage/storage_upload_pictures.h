#pragma once

#include <functional>
#include <memory>
#include <string>

#include "backend/model/media.h"
#include "backend/spreadsheets/services_local_time.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/services/texture.h"

// Puts users' pictures into the cloud storage in the layout of the CMS media library (the file,
// a "sized/240/" copy and size-named copies, all the same PNG bytes) and writes the media record
// that describes them. Progress goes to the catalogue client's upload members.
class OrvoVRFirebaseStorage : public engine::Component {
 public:
  using TextCallback = std::function<void(const std::string&)>;

  struct SizedCopy {
    int width;
    int height;
  };
  static constexpr SizedCopy kSizedCopies[] = {{375, 9999}, {667, 9999}, {900, 9999}, {1080, 9999}, {1440, 9999}, {1920, 9999}};
  static inline const std::string CONTENT_FOLDER_ID = "1591942590544";
  static inline const std::string PROFILE_FOLDER_ID = "1596693392859";

  static inline engine::Ref<OrvoVRFirebaseStorage> instance;

  // The time the record's meta is stamped with, and the ids of content pictures; tests give their own.
  KestrionCommons::Services::LocalClock localClock = KestrionCommons::Services::SystemLocalNow;
  std::function<std::string()> newGuid = RandomGuid;

  // A content picture: the file, the 240 copy and the six sized copies, then a record under a new id.
  engine::Routine Uploadfile(std::shared_ptr<engine::Texture> image, std::string title, TextCallback onSuccess,
                             TextCallback onFailure);
  // A profile or background picture: the file, the 240 copy and two sized copies, then a record under `id`.
  engine::Routine UploadProfileBackgroundImage(std::shared_ptr<engine::Texture> image, std::string title, std::string id,
                                               TextCallback onSuccess, TextCallback onFailure);

  static std::string FilePath(const std::string& title);
  static std::string Copy240Path(const std::string& title);
  static std::string SizedPath(std::size_t copy, const std::string& title);
  // 32 lower-case hexadecimal digits in groups of 8-4-4-4-12 (a version-4 GUID).
  static std::string RandomGuid();

  // The record describing an uploaded picture; nothing when no user is signed in.
  std::shared_ptr<KestrionCommons::Firebase::Model::Media> BuildMedia(const std::string& id, const std::string& title,
                                                                       const std::string& folderId) const;

 protected:
  void Awake() override { instance = engine::Ref<OrvoVRFirebaseStorage>(*this); }
};
