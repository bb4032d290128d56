/*
 * Defines what catalogue items have in common: titles, place, approval, and lists that refer to
 * categories and tags by id. Each type lists its keys in a static Describe, which calls its base
 * first, so one table serves both reading and writing. Stored members hold exactly what the record
 * had, absent ones included, while the accessors turn some of them into plain values for callers.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/model/model.h"

namespace KestrionCommons::Firebase::Model {

// One entry of a reference list.
struct UniqueId {
  OptionalText uniqueKey;

  template <class S>
  static void Describe(S& s) {
    s.Field("uniqueKey", &UniqueId::uniqueKey);
  }
};

// A reference to a category by its id; the category record itself has to be looked up in the
// category map.
struct CategoryId : UniqueId {
  OptionalText category;

  template <class S>
  static void Describe(S& s) {
    UniqueId::Describe(s);
    s.Field("category", &CategoryId::category);
  }
};

struct TagId : UniqueId {
  OptionalText tag;

  template <class S>
  static void Describe(S& s) {
    UniqueId::Describe(s);
    s.Field("tag", &TagId::tag);
  }
};

// Every content item of the catalogue.
struct AudioVisual : Model {
  OptionalText title;
  OptionalText views;
  OptionalText description;
  OptionalText author;
  OptionalText mapcategory;
  OptionalList<CategoryId> categories;
  OptionalList<TagId> tags;
  OptionalTextList thumbnail;
  std::optional<float> latitude;
  std::optional<float> longitude;
  // A record without this key counts as not approved.
  bool approved = false;

  std::optional<std::string> Title() const { return title; }
  std::optional<std::string> Description() const { return description; }
  std::optional<std::string> Views() const { return views; }
  // A missing coordinate reads as 0, the same as a real 0; test the member itself to tell them
  // apart.
  float Latitude() const { return latitude.value_or(0.0f); }
  float Longitude() const { return longitude.value_or(0.0f); }
  // Returns a copy, empty when the record has no tags, so changing it does not change the record.
  std::vector<TagId> Tags() const { return tags.value_or(std::vector<TagId>{}); }

  // Storage look-ups through the catalogue client.
  std::string AuthorLogo() const;
  std::string PinCategory() const;
  std::optional<std::string> ThumbnailUrl() const;
  std::optional<std::vector<std::string>> ThumbnailgalleryUrl() const;

  template <class S>
  static void Describe(S& s) {
    Model::Describe(s);
    s.Field("title", &AudioVisual::title);
    s.Field("views", &AudioVisual::views);
    s.Field("description", &AudioVisual::description);
    s.Field("author", &AudioVisual::author);
    s.Field("mapcategory", &AudioVisual::mapcategory);
    s.Field("categories", &AudioVisual::categories);
    s.Field("tags", &AudioVisual::tags);
    s.Field("thumbnail", &AudioVisual::thumbnail);
    s.Field("latitude", &AudioVisual::latitude);
    s.Field("longitude", &AudioVisual::longitude);
    s.Field("approved", &AudioVisual::approved);
    // Computed keys appear in written JSON but not in the stored form. They also differ from
    // stored keys only in letter case: an incoming "Title" belongs to this entry and does not fill
    // title.
    s.Computed("Title", &AudioVisual::Title);
    s.Computed("Description", &AudioVisual::Description);
    s.Computed("Views", &AudioVisual::Views);
    s.Computed("AuthorLogo", &AudioVisual::AuthorLogo);
    s.Computed("PinCategory", &AudioVisual::PinCategory);
    s.Computed("Latitude", &AudioVisual::Latitude);
    s.Computed("Longitude", &AudioVisual::Longitude);
    s.Computed("ThumbnailUrl", &AudioVisual::ThumbnailUrl);
    s.Computed("ThumbnailgalleryUrl", &AudioVisual::ThumbnailgalleryUrl);
    s.Computed("Tags", &AudioVisual::Tags);
  }

 protected:
  AudioVisual() = default;
};

}  // namespace KestrionCommons::Firebase::Model
