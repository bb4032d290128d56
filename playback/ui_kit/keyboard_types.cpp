/*
 * Binds component classes to the type names by which scene data refers to them.
 */
#include "playback/ui_kit/keyboard_types.h"

#include "engine/data/type_registry.h"
#include "playback/ui_kit/activity_entry.h"
#include "playback/ui_kit/keyboard_generic.h"
#include "playback/ui_kit/keyboard_simple.h"
#include "playback/ui_kit/lobby_input_field.h"
#include "playback/ui_kit/suggestion_bar.h"

// Must run before a scene using these names is loaded. The strings are part of the scene format,
// so renaming one breaks scenes that contain it.
void RegisterKeyboardTypes(engine::TypeRegistry& registry) {
  registry.RegisterComponent<UIGenericKeyboard>("UIGenericKeyboard");
  registry.RegisterComponent<UISuggestionsBar>("UISuggestionsBar");
  registry.RegisterComponent<UIKeyboard>("UIKeyboard");
  registry.RegisterComponent<LobbyInputField>("LobbyInputField");
  registry.RegisterComponent<ActivityEntry>("ActivityEntry");
}
