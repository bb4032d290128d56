/*
 * Describes two named records with a logo, authors and map categories, which use the same keys and
 * differ only in type.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/model/model.h"

namespace KestrionCommons::Firebase::Model {

struct Author : Model {
  OptionalText FileUrl;
  OptionalText Name;
  OptionalTextList Logo;

  // Not a stored member: it is worked out on request, and the result can be absent.
  std::optional<std::string> LogoUrl() const;

  template <class S>
  static void Describe(S& s) {
    Model::Describe(s);
    s.Field("fileUrl", &Author::FileUrl);
    s.Field("name", &Author::Name);
    s.Field("logo", &Author::Logo);
    // Computed, so it is written out with the record but left out of the stored form.
    s.Computed("LogoUrl", &Author::LogoUrl);
  }
};

struct MapCategory : Model {
  OptionalText FileUrl;
  OptionalText Name;
  OptionalTextList Logo;

  std::optional<std::string> LogoUrl() const;

  template <class S>
  static void Describe(S& s) {
    Model::Describe(s);
    s.Field("fileUrl", &MapCategory::FileUrl);
    s.Field("name", &MapCategory::Name);
    s.Field("logo", &MapCategory::Logo);
    s.Computed("LogoUrl", &MapCategory::LogoUrl);
  }
};

}  // namespace KestrionCommons::Firebase::Model
