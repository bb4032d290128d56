/*
 * Turns pointer and selection callbacks into flags, derives one state from those flags and fades
 * the target graphic to that state's colour. Each callback changes its flag first and then calls
 * UpdateVisual, which works the state out afresh through currentSelectionState, so the state
 * itself is not stored. A button adds a click event on top, raised only while it is enabled and
 * interactable.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas.h"

namespace engine {

void ColorBlock::Fields(FieldVisitor& v) {
  v.Field("normalColor", normalColor);
  v.Field("highlightedColor", highlightedColor);
  v.Field("pressedColor", pressedColor);
  v.Field("selectedColor", selectedColor);
  v.Field("disabledColor", disabledColor);
  v.Field("colorMultiplier", colorMultiplier);
  v.Field("fadeDuration", fadeDuration);
}

// Stores the flag before repainting, so UpdateVisual already sees the disabled state. The
// selection is given up only if the event system still points at this object; another object's
// selection is left alone.
void Selectable::SetInteractable(bool value) {
  interactable_ = value;
  if (!value && hasSelection_) {
    if (EventSystem* system = EventSystem::current(); system && system->currentSelectedGameObject() == &sceneObject()) {
      system->SetSelectedGameObject(nullptr);
    }
  }
  UpdateVisual();
}

void Selectable::SetColors(const ColorBlock& colors) {
  colors_ = colors;
  UpdateVisual();
}

bool Selectable::IsInteractable() const { return interactable_ && GroupStateOf(sceneObject()).interactable; }

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order of the tests is the priority: a selected control under the pointer shows the
  // selected colour, not the highlighted one, and a held one shows pressed over both.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::UpdateVisual() {
  if (transition != Transition::ColorTint) return;
  Graphic* graphic = targetGraphic.Get();
  if (!graphic) return;
  Color c;
  switch (currentSelectionState()) {
    case SelectionState::Normal: c = colors_.normalColor; break;
    case SelectionState::Highlighted: c = colors_.highlightedColor; break;
    case SelectionState::Pressed: c = colors_.pressedColor; break;
    case SelectionState::Selected: c = colors_.selectedColor; break;
    case SelectionState::Disabled: c = colors_.disabledColor; break;
  }
  graphic->CrossFadeColor(c * colors_.colorMultiplier, colors_.fadeDuration, true, true);
}

void Selectable::Select() {
  if (EventSystem* system = EventSystem::current()) system->SetSelectedGameObject(&sceneObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  UpdateVisual();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  UpdateVisual();
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // A disabled control does not take the selection, yet the press is still recorded below, so it
  // shows as pressed if it becomes interactable while held.
  if (IsInteractable()) Select();
  pointerDown_ = true;
  UpdateVisual();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = false;
  UpdateVisual();
}

void Selectable::OnSelect() {
  hasSelection_ = true;
  UpdateVisual();
}

void Selectable::OnDeselect() {
  hasSelection_ = false;
  UpdateVisual();
}

void Selectable::Awake() {
  // A target set beforehand is kept; an empty one falls back to a graphic on the same object.
  if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() { UpdateVisual(); }

void Selectable::OnDisable() {
  // Without this a control disabled under the pointer would come back highlighted or pressed.
  pointerInside_ = pointerDown_ = false;
  UpdateVisual();
}

void Selectable::Fields(FieldVisitor& v) {
  v.Field("interactable", interactable_);
  v.Field("transition", transition);
  v.Field("colors", colors_);
  v.Field("targetGraphic", targetGraphic);
  v.Operation("Select", this, &Selectable::Select);
  v.Operation("SetInteractable", this, &Selectable::SetInteractable);
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("onClick", onClick);
}

}  // namespace engine
