/*
 * Keeps the text typed so far, picks words for it from a JSON list and shows them on a row of
 * buttons. Start loads the list and connects the buttons; after that AddChar, RemoveChar and
 * Substract only edit InputToMatch, and the slots change when SetSuggestionsGo is called. A click
 * sends out whatever its button's label reads at that moment.
 */
#include "playback/ui_kit/suggestion_bar.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/data/assets.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/utf16.h"
#include "playback/ui_kit/keyboard_text.h"

namespace {

constexpr std::size_t kEmailSuggestions = 5;

std::string FirstLower(const std::string& word) { return keyboard_text::ToLower(orvo::utf16::Substring(word, 0, 1)); }

}  // namespace

void UISuggestionsBar::Start() {
  LoadWords();
  for (const engine::Ref<engine::SceneObject>& slot : SuggestionsGo) {
    engine::SceneObject* object = slot.Get();
    if (object == nullptr) continue;
    engine::Button* button = object->GetComponentInChildren<engine::Button>(true);
    if (button == nullptr) continue;
    engine::Ref<engine::TextGraphic> label(button->sceneObject().GetComponentInChildren<engine::TextGraphic>(true));
    // The label is captured rather than its text, because SetSuggestionsGo rewrites the text after
    // this listener is added; a label that is gone by the time of the click confirms an empty
    // string.
    button->onClick.AddListener(*this, [this, label] { onSuggestionConfirm.Invoke(label ? label->text() : std::string()); });
  }
}

void UISuggestionsBar::LoadWords() {
  std::string error;
  auto asset = engine::Assets::Current().Load<engine::TextAsset>(CommonWordsJsonInResources, &error);
  if (!asset) return;
  // The word list ships with the app; a broken one offers nothing rather than stopping the keyboard.
  nlohmann::json document = nlohmann::json::parse(asset->text(), nullptr, false);
  // With exceptions turned off, malformed text parses to a discarded value, which is not an
  // object, so this test catches it too.
  if (!document.is_object() || !document.contains("commonWords") || !document["commonWords"].is_array()) {
    engine::Log::Error("The word list \"" + CommonWordsJsonInResources + "\" has no commonWords list.");
    return;
  }
  for (const auto& word : document["commonWords"]) {
    if (word.is_string()) PossibleWords.push_back(word.get<std::string>());
  }
}

void UISuggestionsBar::SetSuggestionsGo(engine::InputField* field) {
  std::vector<std::string> candidates;
  if (field != nullptr && field->contentType() == engine::InputField::ContentType::EmailAddress) {
    // For an e-mail field the candidates are the first words of the list, whatever was typed; the
    // minimum keeps the range inside a list shorter than five.
    candidates.assign(PossibleWords.begin(), PossibleWords.begin() + std::min(kEmailSuggestions, PossibleWords.size()));
  } else {
    for (const std::string& word : PossibleWords) {
      if (word.find(InputToMatch) != std::string::npos) candidates.push_back(word);
    }
  }
  // Returning here leaves the previous matches and slot texts in place.
  if (candidates.empty() || InputToMatch.empty()) return;

  const std::string first = FirstLower(InputToMatch);
  // The sort puts words with the typed first letter last; the reversal then brings them to the
  // front and also turns round the order inside both groups. For "an", the candidates and, want,
  // any, plan become want, plan, and, any, then any, and, plan, want.
  std::stable_sort(candidates.begin(), candidates.end(), [&first](const std::string& a, const std::string& b) {
    return FirstLower(a) != first && FirstLower(b) == first;
  });
  std::reverse(candidates.begin(), candidates.end());
  matches = std::move(candidates);

  const std::size_t shown = std::min(matches.size(), SuggestionsGo.size());
  for (std::size_t i = 0; i < shown; ++i) {
    engine::SceneObject* slot = SuggestionsGo[i].Get();
    if (slot == nullptr) continue;
    if (auto* label = slot->GetComponentInChildren<engine::TextGraphic>(true)) label->SetText(matches[i]);
  }
}

void UISuggestionsBar::AddChar(const std::string& c) { InputToMatch += c; }

void UISuggestionsBar::RemoveChar() {
  if (orvo::utf16::Length(InputToMatch) >= 2) InputToMatch = keyboard_text::DropLast(InputToMatch);
}

void UISuggestionsBar::Substract() { InputToMatch = keyboard_text::DropLast(InputToMatch); }

void UISuggestionsBar::Fields(engine::FieldVisitor& v) {
  v.Field("onSuggestionConfirm", onSuggestionConfirm);
  v.Field("SuggestionsGo", SuggestionsGo);
  v.Field("CommonWordsJsonInResources", CommonWordsJsonInResources);
  v.Operation("AddChar", this, &UISuggestionsBar::AddChar);
  v.Operation("RemoveChar", this, &UISuggestionsBar::RemoveChar);
  v.Operation("Substract", this, &UISuggestionsBar::Substract);
}
