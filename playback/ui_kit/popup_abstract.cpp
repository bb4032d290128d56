/*
 * Gives popups their shared closing path. Closing only raises PopupClosed; removing the popup is
 * left to whoever listens. The main button closes too unless a derived popup overrides it.
 */
#include "playback/ui_kit/popup_abstract.h"

#include <cctype>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/system.h"

void PopupAbstract::OnClose() { PopupClosed.Invoke(*this); }

void PopupAbstract::OnPopupButtonPressed() { OnClose(); }

void PopupAbstract::Start() {
  auto* canvas = GetComponent<engine::Canvas>();
  if (canvas == nullptr) return;
  for (const engine::SortingLayer& layer : engine::UiSystem::Current().sortingLayers()) {
    std::string lower = layer.name;
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Matches "UI" and "ui" alike; without a match the canvas keeps its layer.
    if (lower == "ui") canvas->sortingLayerID = layer.id;
  }
}

void PopupAbstract::Fields(engine::FieldVisitor& v) {
  v.Field("Title", Title);
  v.Field("Subtitle", Subtitle);
  v.Field("Button", Button);
  v.Field("ButtonLabel", ButtonLabel);
  v.Field("PopupClosed", PopupClosed);
  v.Operation("OnClose", this, &PopupAbstract::OnClose);
  v.Operation("OnPopupButtonPressed", this, &PopupAbstract::OnPopupButtonPressed);
}

void PopupYesNo::Fields(engine::FieldVisitor& v) {
  // Skipping the base call would leave Title, Button and the rest unknown to scene data.
  PopupAbstract::Fields(v);
  v.Field("YesButton", YesButton);
  v.Field("YesButtonLabel", YesButtonLabel);
  v.Field("YesButtonPressed", YesButtonPressed);
}
