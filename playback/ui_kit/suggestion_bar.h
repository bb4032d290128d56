#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/input_field.h"
#include "playback/ui_kit/keyboard_event.h"

// The row of suggested words above the on-screen keyboard: words of the common-word list that contain
// what was typed, those sharing its first letter first; clicking one confirms its word.
class UISuggestionsBar : public engine::Component {
 public:
  OnCustomEvent<std::string> onSuggestionConfirm;
  std::vector<engine::Ref<engine::SceneObject>> SuggestionsGo;
  std::vector<std::string> PossibleWords;
  std::string CommonWordsJsonInResources = "common_words";
  std::string InputToMatch;
  std::vector<std::string> matches;

  // Recomputes the suggestions for `field` (none: a plain field) and writes them into the slots.
  void SetSuggestionsGo(engine::InputField* field);
  void AddChar(const std::string& c);
  // Drops the last character, keeping at least one.
  void RemoveChar();
  void Substract();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void LoadWords();
};
