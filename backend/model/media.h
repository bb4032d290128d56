#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/model/model.h"

namespace KestrionCommons::Firebase::Model {

// One sized copy of a media file.
struct Size {
  int32_t Height = 0;
  int32_t Width = 0;
  OptionalText Path;  // folder name under "sized/", e.g. 667_9999_100
  int32_t Quality = 0;

  template <class S>
  static void Describe(S& s) {
    s.Field("height", &Size::Height);
    s.Field("width", &Size::Width);
    s.Field("path", &Size::Path);
    s.Field("quality", &Size::Quality);
  }
};

// A file of the CMS media library; its id is the media id the content records name.
struct Media : Model {
  static constexpr const char* MEDIA_ALT_PARAM = "?alt=media";

  OptionalText ContentType;
  OptionalText File;
  OptionalText FolderId;
  OptionalList<Size> Sizes;  // index 1 is the copy for thumbnails, logos and markers
  OptionalText Type;

  template <class S>
  static void Describe(S& s) {
    Model::Describe(s);
    s.Field("contentType", &Media::ContentType);
    s.Field("file", &Media::File);
    s.Field("folderId", &Media::FolderId);
    s.Field("sizes", &Media::Sizes);
    s.Field("type", &Media::Type);
  }
};

// The storage service's metadata of one object.
struct VideoMetadata {
  OptionalText name;
  OptionalText bucket;
  OptionalText size;  // bytes, as decimal text

  template <class S>
  static void Describe(S& s) {
    s.Field("name", &VideoMetadata::name);
    s.Field("bucket", &VideoMetadata::bucket);
    s.Field("size", &VideoMetadata::size);
  }
};

struct Country {
  OptionalText Code;
  OptionalText Name;

  template <class S>
  static void Describe(S& s) {
    s.Field("code", &Country::Code);
    s.Field("name", &Country::Name);
  }
};

}  // namespace KestrionCommons::Firebase::Model
