#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "backend/model/audio_visual.h"

namespace KestrionCommons::Firebase::Model {

struct Category : AudioVisual {
  OptionalTextList mapmarker;

  std::optional<std::string> mapmarkerUrl() const;

  template <class S>
  static void Describe(S& s) {
    AudioVisual::Describe(s);
    s.Field("mapmarker", &Category::mapmarker);
    s.Computed("mapmarkerUrl", &Category::mapmarkerUrl);
  }
};

// A tag is its title, id and order.
struct Tag : AudioVisual {
  template <class S>
  static void Describe(S& s) {
    AudioVisual::Describe(s);
  }
};

// Body of a new tag record.
struct Tagadd : Model {
  OptionalText title;
  // The upload form's picture widget; never set, so always written as null.
  std::nullptr_t Tagimage = nullptr;

  template <class S>
  static void Describe(S& s) {
    Model::Describe(s);
    s.Field("title", &Tagadd::title);
    s.Field("Tagimage", &Tagadd::Tagimage);
  }
};

struct TagaddResponse {
  OptionalText title;

  template <class S>
  static void Describe(S& s) {
    s.Field("title", &TagaddResponse::title);
  }
};

}  // namespace KestrionCommons::Firebase::Model
