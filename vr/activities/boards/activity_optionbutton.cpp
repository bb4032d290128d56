/*
 * Fills in one answer option, reports changes of its toggle and shows whether the answer was right
 * or wrong. Every widget reference may be unset, in which case the step that needs it is skipped.
 */
#include "vr/activities/boards/activity_optionbutton.h"

void ActivityOptionbutton::Fields(engine::FieldVisitor& v) {
  v.Field("titleLetter", titleLetter);
  v.Field("questionText", questionText);
  v.Field("toggle", toggle);
  v.Field("highlightColor", highlightColor);
  v.Field("errorOverlay", errorOverlay);
  v.Field("correctOverlay", correctOverlay);
}

void ActivityOptionbutton::SetQuestionText(const std::string& text, engine::ToggleGroup* group, engine::Color colour,
                                           const std::string&) {
  if (questionText) questionText->SetText(text);
  if (highlightColor) highlightColor->color = colour;
  if (!toggle) return;
  toggle->SetGroup(group);
  // The new value is ignored, so the event goes out when the toggle is switched off as well as on.
  toggle->onValueChanged.AddListener(*this, [this](bool) { ButtonSelected.Invoke(this); });
}

void ActivityOptionbutton::SetTitle(const std::string& letter) {
  if (!titleLetter) return;
  titleLetter->SetText(letter);
  // Uses the colour that SetQuestionText puts on the highlight, so that call has to come first.
  if (highlightColor) titleLetter->color = highlightColor->color;
}

void ActivityOptionbutton::ResetToggles() {
  if (toggle) toggle->SetIsOn(false);
}

void ActivityOptionbutton::ResetOverlay() {
  if (errorOverlay) errorOverlay->SetActive(false);
  if (correctOverlay) correctOverlay->SetActive(false);
}

void ActivityOptionbutton::SetCorrect() {
  // Clearing both marks first keeps right and wrong from showing together.
  ResetOverlay();
  if (correctOverlay) correctOverlay->SetActive(true);
}

void ActivityOptionbutton::SetError() {
  ResetOverlay();
  if (errorOverlay) errorOverlay->SetActive(true);
}
