/*
 * Gives each record collection a response type that wraps one optional map from record id to
 * shared record. Describe binds that map to a single JSON key, "en-US" or, for MediaResponse,
 * "Medias", so the outer object of a reply falls away and a caller goes straight to the records.
 * The maps share the RecordMap alias, whose RecordKey keys take 16 bytes each, plus a heap block
 * when an id is longer than 15 bytes.
 */
#pragma once

#include <memory>
#include <optional>

#include "backend/model/author.h"
#include "backend/model/category.h"
#include "backend/model/experience.h"
#include "backend/model/image360.h"
#include "backend/model/media.h"
#include "backend/model/mesh3d.h"
#include "backend/model/questionaire.h"
#include "backend/model/record_key.h"
#include "backend/model/tracker_image.h"
#include "backend/model/video.h"

namespace KestrionCommons::Firebase::Model {

// A collection read above its locale: one key, "en-US", holding the map from record id to record.
template <class R>
using RecordMap = OrderedMap<std::shared_ptr<R>, RecordKey>;

struct VideosResponse {
  std::optional<RecordMap<Video>> Videos;
  template <class S>
  static void Describe(S& s) {
    s.Field("en-US", &VideosResponse::Videos);
  }
};

struct ImagesResponse {
  std::optional<RecordMap<Image360>> Images;
  template <class S>
  static void Describe(S& s) {
    s.Field("en-US", &ImagesResponse::Images);
  }
};

struct ExperiencesResponse {
  std::optional<RecordMap<Experience>> Experiences;
  template <class S>
  static void Describe(S& s) {
    s.Field("en-US", &ExperiencesResponse::Experiences);
  }
};

struct Mesh3DResponse {
  // The record type is written in full because the member takes the same name within this struct.
  std::optional<RecordMap<::KestrionCommons::Firebase::Model::Mesh3D>> Mesh3D;
  template <class S>
  static void Describe(S& s) {
    s.Field("en-US", &Mesh3DResponse::Mesh3D);
  }
};

struct TrackerImageResponse {
  std::optional<RecordMap<TrackerImage>> TrackerImages;
  template <class S>
  static void Describe(S& s) {
    s.Field("en-US", &TrackerImageResponse::TrackerImages);
  }
};

struct CategoriesResponse {
  std::optional<RecordMap<Category>> Categories;
  template <class S>
  static void Describe(S& s) {
    s.Field("en-US", &CategoriesResponse::Categories);
  }
};

struct TagsResponse {
  std::optional<RecordMap<Tag>> Tags;
  template <class S>
  static void Describe(S& s) {
    s.Field("en-US", &TagsResponse::Tags);
  }
};

struct QuestionairesResponse {
  std::optional<RecordMap<Questionaire>> Questionaires;
  template <class S>
  static void Describe(S& s) {
    s.Field("en-US", &QuestionairesResponse::Questionaires);
  }
};

struct AuthorCollectionResponse {
  // Starts as a present, empty map where the other responses start absent, so has_value() on a new
  // object is already true and does not show that anything was read.
  std::optional<RecordMap<Author>> authors = RecordMap<Author>{};
  template <class S>
  static void Describe(S& s) {
    s.Field("en-US", &AuthorCollectionResponse::authors);
  }
};

struct AuthorResponse {
  std::optional<RecordMap<Author>> Authors;
  template <class S>
  static void Describe(S& s) {
    s.Field("en-US", &AuthorResponse::Authors);
  }
};

struct MapCategoryResponse {
  // As in Mesh3DResponse, the member shares its record type's name, hence the qualified form.
  std::optional<RecordMap<::KestrionCommons::Firebase::Model::MapCategory>> MapCategory;
  template <class S>
  static void Describe(S& s) {
    s.Field("en-US", &MapCategoryResponse::MapCategory);
  }
};

struct MediaResponse {
  std::optional<RecordMap<Media>> Medias;
  template <class S>
  static void Describe(S& s) {
    // This map is bound to a key of its own, not to the locale key the other responses use.
    s.Field("Medias", &MediaResponse::Medias);
  }
};

}  // namespace KestrionCommons::Firebase::Model
