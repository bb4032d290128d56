#pragma once

#include <optional>
#include <string>

#include "backend/model/audio_visual.h"

namespace KestrionCommons::Firebase::Model {

// A 3D experience or scenario; an empty scene name marks a virtual tour opened at `url`.
struct Experience : AudioVisual {
  OptionalText SceneName;
  OptionalText ScenarioId;
  OptionalText url;
  bool AppCompatible = false;

  template <class S>
  static void Describe(S& s) {
    AudioVisual::Describe(s);
    s.Field("sceneName", &Experience::SceneName);
    s.Field("scenarioId", &Experience::ScenarioId);
    s.Field("unityUrl", &Experience::url);
    s.Field("appcompatible", &Experience::AppCompatible);
  }
};

}  // namespace KestrionCommons::Firebase::Model
