/*
 * Builds a keyboard scene as JSON text from small helpers: Rect places an object, Key wraps it
 * into a labelled button, Row lines up several, and Scene joins them with the field and the
 * suggestion bar. SceneOptions carries what differs between tests. WriteWords supplies the word
 * list and has to run before the scene's suggestion bar looks for it. Strings are pasted in
 * without escaping, so labels, texts and words must hold no quotes or backslashes.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/assets.h"
#include "engine/math/vector2.h"

// Scene data shared by the keyboard and lobby field tests: a 1000 x 1000 canvas with a text field,
// the on-screen keyboard (letters, numbers, an alternate layout, the special keys) and three suggestion slots.
namespace keyboard_test {

// Gives plain decimals such as 60.000000, which JSON accepts as numbers.
inline std::string Num(float v) { return std::to_string(v); }

// The position is that of the object relative to its parent, with 0, 0 at the canvas centre in
// these scenes. The default size of 60 fits the spacing used in Row.
inline std::string Rect(engine::Vector2 at, engine::Vector2 size = {60, 60}) {
  return R"({"type": "RectTransform", "fields": {"anchoredPosition": [)" + Num(at.x) + "," + Num(at.y) +
         R"(], "sizeDelta": [)" + Num(size.x) + "," + Num(size.y) + "]}}";
}

// A key: a button whose child label holds `label`.
inline std::string Key(const std::string& name, const std::string& label, engine::Vector2 at) {
  // The label is no raycast target, so a tap in the middle of the key reaches the button's image
  // and not the text above it. Tests look the child up by the name Label.
  return R"({"name": ")" + name + R"(", "components": [)" + Rect(at) + R"(, {"type": "Image"}, {"type": "Button"}],
    "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": ")" + label +
         R"(", "raycastTarget": false}}]}]})";
}

inline std::string Row(const std::vector<std::string>& labels, float y) {
  std::string keys;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i) keys += ",";
    // An empty label still needs an object name to be tapped by path, so its key is called Blank.
    const std::string name = labels[i].empty() ? "Blank" : labels[i];
    // Keys start at -450 and stand 80 apart, so the eighth lies at -450 + 560 = 110 with a gap of
    // 20 to its neighbour.
    keys += Key(name, labels[i], {-450.0f + 80.0f * static_cast<float>(i), y});
  }
  return keys;
}

// The last two strings are pasted behind existing entries, so when not empty they must begin with
// a comma.
struct SceneOptions {
  std::string fieldText;
  int contentType = 0;  // InputField::ContentType
  std::string wordsResource = "common_words";
  std::string inputFields;      // more fields of the input (its listeners)
  std::string fieldComponents;  // more components on the field (a LobbyInputField)
};

// The bar sits on the keyboard's own object and is not linked, so Start has to find it there.
// Shift, space and the switch keys stand beside the letter, number and symbol parents, not in
// them, because wiring those parents clears their keys' listeners. The two layouts use the same
// positions, which works only while one of them is hidden.
inline std::string Scene(const SceneOptions& o) {
  std::string slots;
  for (int i = 0; i < 3; ++i) {
    if (i) slots += ",";
    // The slots lie at -300, -100 and 100, above the keys. Their "-" lets a test tell an untouched
    // slot from a filled one.
    slots += Key("S" + std::to_string(i), "-", {-300.0f + 200.0f * static_cast<float>(i), 300});
  }
  return R"({"objects": [
    {"name": "Events", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
     "children": [
      {"name": "Field", "components": [)" + Rect({0, 420}, {400, 60}) + R"(, {"type": "Image"},
         {"type": "InputField", "fields": {"text": ")" + o.fieldText + R"(", "contentType": )" + std::to_string(o.contentType) +
         R"(, "textComponent": "Canvas/Field/Label")" + o.inputFields + "}}" + o.fieldComponents + R"(],
       "children": [{"name": "Label", "components": [{"type": "StyledText", "fields": {"raycastTarget": false}}]},
                    {"name": "Error", "active": false, "components": [{"type": "StyledText", "fields": {"raycastTarget": false}}]}]},
      {"name": "Keyboard", "components": [
         {"type": "UIGenericKeyboard", "fields": {
           "keyboardObject": "Canvas/Keyboard/Board", "standardkeyboard": "Canvas/Keyboard/Board/Standard",
           "alternateKeyboard": "Canvas/Keyboard/Board/Alternate",
           "parentToCheckForButtons": "Canvas/Keyboard/Board/Standard/Letters",
           "parentToCheckForNumberButtons": "Canvas/Keyboard/Board/Standard/Numbers",
           "parentToCheckForAlternateButtons": "Canvas/Keyboard/Board/Alternate/Symbols",
           "shiftButton": "Canvas/Keyboard/Board/Standard/Shift", "backSpace": "Canvas/Keyboard/Board/Back",
           "enterKey": "Canvas/Keyboard/Board/Enter", "hideKeyboard": "Canvas/Keyboard/Board/Hide",
           "spaceButton": "Canvas/Keyboard/Board/Standard/Space", "altSpaceButton": "Canvas/Keyboard/Board/Alternate/AltSpace",
           "switchAltBtn": "Canvas/Keyboard/Board/Standard/ToAlt", "switchStandardBtn": "Canvas/Keyboard/Board/Alternate/ToStd"}},
         {"type": "UISuggestionsBar", "fields": {"CommonWordsJsonInResources": ")" + o.wordsResource + R"(",
           "SuggestionsGo": ["Canvas/Keyboard/Board/Slots/S0", "Canvas/Keyboard/Board/Slots/S1", "Canvas/Keyboard/Board/Slots/S2"]}}],
       "children": [{"name": "Board", "children": [
         {"name": "Slots", "children": [)" + slots + R"(]},
         {"name": "Standard", "children": [
           {"name": "Letters", "children": [)" + Row({"q", "a", "p", "c", "b", "n", "z", ""}, 100) + R"(]},
           {"name": "Numbers", "children": [)" + Row({"1", "2"}, 0) + R"(]},
           )" + Key("Shift", "shift", {-450, -100}) + "," + Key("Space", "space", {-370, -100}) + "," +
         Key("ToAlt", ".?123", {-290, -100}) + R"(]},
         {"name": "Alternate", "children": [
           {"name": "Symbols", "children": [)" + Row({"@", "#"}, 100) + R"(]},
           )" + Key("AltSpace", "space", {-370, -100}) + "," + Key("ToStd", "ABC", {-290, -100}) + R"(]},
         )" + Key("Back", "back", {-450, -200}) + "," + Key("Enter", "enter", {-370, -200}) + "," +
         Key("Hide", "hide", {-290, -200}) + R"(]}]}]}]})";
}

// A word list written into the harness's asset folder, which becomes the asset root.
inline void WriteWords(const std::filesystem::path& root, const std::string& name, const std::vector<std::string>& words) {
  // The folder may not exist yet, and opening the file does not create it.
  std::filesystem::create_directories(root);
  std::ofstream out(root / (name + ".json"));
  out << R"({"description": "test words", "commonWords": [)";
  // The comma goes before each word but the first, so the array ends without a stray one.
  for (std::size_t i = 0; i < words.size(); ++i) out << (i ? ", " : "") << '"' << words[i] << '"';
  out << "]}";
  // Replaces the asset root for whatever is loaded from here on.
  engine::Assets::Current().SetRoot(root);
}

// The order matters: five e-mail domains first, as the real list has them.
inline const std::vector<std::string> kWords = {"mail.com", "web.de", "home.org", "net.net", "box.com",
                                                "apple",    "grape",  "Avocado",  "banana",  "papaya", "cap"};

}  // namespace keyboard_test
