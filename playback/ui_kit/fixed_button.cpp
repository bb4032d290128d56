/*
 * Tracks a press by flipping one flag on pointer down and up.
 */
#include "playback/ui_kit/fixed_button.h"

void FixedButton::OnPointerDown(engine::PointerEventData&) { Pressed = true; }

void FixedButton::OnPointerUp(engine::PointerEventData&) { Pressed = false; }
