// What a person does to the screen, for the script driver: find what is shown, then act on it through
// the input the event system reads (a finger, typed text, the headset's controller ray).
#pragma once

#include <string>
#include <string_view>

namespace engine {
class SceneObject;
}

namespace orvovr::app {

// An object shown now: by its path from a root of any loaded scene ("Canvas/MainUI/TopBar/Back"), else
// the first one shown of that name; null when none is.
engine::SceneObject* FindShown(std::string_view pathOrName);
// The object of the first text the screen shows that reads exactly `text`; null when none does.
engine::SceneObject* FindShownText(std::string_view text);
// The texts the screen shows, one a line.
std::string ScreenText();

// A finger down and up at the centre of the object's rectangle on the screen.
void TapOn(const engine::SceneObject& target);
// The device's back key held down (true) or let go: the window's Escape, the phone's back button.
void HoldBack(bool held);
// Typed text, for whatever input field is selected.
void TypeText(const std::string& text);

// The headset's controller ray aimed at the centre of the object on its world-space canvas; false when
// no simulated headset runs or the object is on no world-space canvas.
bool AimAt(const engine::SceneObject& target);
// The trigger pulled (true) or let go, and the controller given back to the person afterwards.
void PullTrigger(bool pulled);
void ReleaseAim();

}  // namespace orvovr::app
