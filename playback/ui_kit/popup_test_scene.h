/*
 * Builds the scene as JSON text from small functions, each returning a fragment that the next one
 * embeds. References between objects are paths from the scene's root, so renaming an object means
 * changing each path through it, here and in the tests. The templates sit under an inactive parent
 * and stay out of sight, while their copies go into the container.
 */
#pragma once

#include <string>

// Scene data of the popup tests: a 1000 x 1000 canvas with the popup container and a keyboard, the
// popup manager, and the three popup templates kept under an inactive object.
namespace popup_test {

// One complete component. Rect(0, 30, 400, 60) gives an anchoredPosition of [0.000000,30.000000]
// and a sizeDelta of [400.000000,60.000000], since to_string writes six decimals.
inline std::string Rect(float x, float y, float w, float h) {
  return R"({"type": "RectTransform", "fields": {"anchoredPosition": [)" + std::to_string(x) + "," + std::to_string(y) +
         R"(], "sizeDelta": [)" + std::to_string(w) + "," + std::to_string(h) + "]}}";
}

// The type is the text component's registered name, Text or StyledText. Labels are no raycast
// targets, so a tap on a button's caption reaches the button beneath it.
inline std::string Label(const std::string& name, const std::string& type, float y) {
  return R"({"name": ")" + name + R"(", "components": [)" + Rect(0, y, 500, 40) + R"(, {"type": ")" + type +
         R"(", "fields": {"raycastTarget": false}}]})";
}

// A button calling `method` of the template `owner` (none when empty), with a plain-text label.
inline std::string ButtonObject(const std::string& name, float x, float y, const std::string& owner = "",
                                const std::string& method = "") {
  // Without a method the whole fields part is left out and the button starts with no action. Yes
  // and No are made this way, as their actions are handed to AddYesNoPopup when the popup is
  // requested.
  const std::string onClick =
      method.empty() ? "" : R"(, "fields": {"onClick": [{"target": ")" + owner + R"(", "method": ")" + method + R"("}]})";
  return R"({"name": ")" + name + R"(", "components": [)" + Rect(x, y, 200, 80) + R"(, {"type": "Image"},
      {"type": "Button")" + onClick + R"(}], "children": [)" + Label("Label", "Text", 0) + "]}";
}

// Gives each template its own canvas and raycaster plus the two texts that Common refers to. The
// children must not be empty, because a comma is written before them.
inline std::string PopupRoot(const std::string& name, const std::string& popupComponent, const std::string& children) {
  return R"({"name": ")" + name + R"(", "components": [)" + Rect(0, 0, 600, 500) +
         R"(, {"type": "Canvas"}, {"type": "GraphicRaycaster"}, {"type": "Image"}, )" + popupComponent +
         R"(], "children": [)" + Label("Title", "StyledText", 200) + "," + Label("Subtitle", "StyledText", 150) + "," +
         children + "]}";
}

// Two bare fields without braces, to be placed first in a popup's fields; whatever follows must
// bring its own leading comma.
inline std::string Common(const std::string& t) {
  return R"("Title": ")" + t + R"(/Title", "Subtitle": ")" + t + R"(/Subtitle")";
}

inline std::string Scene() {
  const std::string standard = PopupRoot(
      "Standard",
      R"({"type": "PopupStandard", "fields": {)" + Common("Templates/Standard") +
          R"(, "Button": "Templates/Standard/Ok", "ButtonLabel": "Templates/Standard/Ok/Label"}})",
      ButtonObject("Ok", 0, -150, "Templates/Standard", "OnPopupButtonPressed"));
  // The inherited Button slot holds No, and Yes has fields of its own. The two are 200 wide and
  // placed 300 apart, so a tap on one cannot land on the other.
  const std::string yesNo = PopupRoot(
      "YesNo",
      R"({"type": "PopupYesNo", "fields": {)" + Common("Templates/YesNo") +
          R"(, "Button": "Templates/YesNo/No", "ButtonLabel": "Templates/YesNo/No/Label",
          "YesButton": "Templates/YesNo/Yes", "YesButtonLabel": "Templates/YesNo/Yes/Label"}})",
      ButtonObject("Yes", -150, -150) + "," + ButtonObject("No", 150, -150));
  // Box combines the engine's input field with the component that shows errors; the ":StyledText"
  // suffix picks that component on the Error object. Loader starts inactive, so finding it active
  // means that a request is running.
  const std::string input = PopupRoot(
      "Input",
      R"({"type": "PopupInputField", "fields": {)" + Common("Templates/Input") +
          R"(, "Button": "Templates/Input/Reset", "ButtonLabel": "Templates/Input/Reset/Label",
          "InputField": "Templates/Input/Box", "InputTitle": "Templates/Input/InputTitle", "Loader": "Templates/Input/Loader"}})",
      Label("InputTitle", "StyledText", 100) + "," +
          R"({"name": "Box", "components": [)" + Rect(0, 30, 400, 60) + R"(, {"type": "Image"},
            {"type": "InputField", "fields": {"textComponent": "Templates/Input/Box/Text",
              "onValueChanged": [{"target": "Templates/Input/Box", "method": "OnValueChanged"}]}},
            {"type": "LobbyInputField", "fields": {"input": "Templates/Input/Box", "errorMessage": "Templates/Input/Box/Error:StyledText"}}],
           "children": [)" + Label("Text", "StyledText", 0) + "," + Label("Error", "StyledText", -45) + R"(]},
          {"name": "Loader", "active": false, "components": [)" + Rect(0, -90, 40, 40) + R"(, {"type": "Image"}]},)" +
          ButtonObject("Reset", -150, -180, "Templates/Input", "OnPopupButtonPressed") + "," +
          ButtonObject("Close", 150, -180, "Templates/Input", "OnClose"));
  // The container starts inactive and the keyboard's Board active, so the tests can see the
  // manager show the one and hide the other.
  return R"({"objects": [
    {"name": "Events", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
     "children": [
       {"name": "Popups", "active": false, "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]},
       {"name": "Keyboard", "components": [{"type": "RectTransform"}, {"type": "UIGenericKeyboard", "fields": {"keyboardObject": "Canvas/Keyboard/Board"}}],
        "children": [{"name": "Board", "components": [)" + Rect(0, -420, 900, 100) + R"(, {"type": "Image"}]}]}]},
    {"name": "Manager", "components": [{"type": "PopupManager", "fields": {
       "standardPopupTemplate": "Templates/Standard", "yesNoPopupTemplate": "Templates/YesNo",
       "inputFieldTemplate": "Templates/Input", "container": "Canvas/Popups", "Keyboard": "Canvas/Keyboard"}}]},
    {"name": "Templates", "active": false, "children": [)" + standard + "," + yesNo + "," + input + R"(]}]})";
}

}  // namespace popup_test
