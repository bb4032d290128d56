/*
 * Switches a toggle on or off and keeps the toggles of a group in step. Toggle::Set stores the new
 * state, has the group switch the others off through NotifyToggleOn, then updates the graphic and
 * raises the event. A toggle joins its group's list while it is enabled, and the group repairs its
 * state in EnsureValidState.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
  // While the toggle is inactive only this reference changes; OnEnable does the registering later.
  group_ = Ref<ToggleGroup>(group);
  if (isActiveAndEnabled()) {
    if (ToggleGroup* old = registeredWith_.Get(); old && old != group) old->UnregisterToggle(*this);
    registeredWith_.Reset();
    if (group) {
      group->RegisterToggle(*this);
      registeredWith_ = Ref<ToggleGroup>(group);
      if (isOn_) group->NotifyToggleOn(*this);
    }
  }
}

void Toggle::Set(bool value, bool notify) {
  if (isOn_ == value) return;
  // Stored before the group is told, because the others' own Set(false) asks AnyTogglesOn() and
  // would flip them back on if this toggle did not count yet.
  isOn_ = value;
  ToggleGroup* g = group_.Get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // The others go off before this toggle announces its own change.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
      // Also reached when the last toggle on is switched off where that is not allowed: the value
      // goes back to true.
      isOn_ = true;
      g->NotifyToggleOn(*this, notify);
    }
  }
  ShowGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0, true);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get()) {
    g->RegisterToggle(*this);
    registeredWith_ = group_;
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = registeredWith_.Get()) g->UnregisterToggle(*this);
  registeredWith_.Reset();
}

void Toggle::Start() { ShowGraphic(); }

void Toggle::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("isOn", isOn_);
  v.Field("graphic", graphic);
  v.Field("group", group_);
  v.Field("onValueChanged", onValueChanged);
  v.Operation("SetIsOn", this, &Toggle::SetIsOn);
  v.Operation("SetIsOnWithoutNotify", this, &Toggle::SetIsOnWithoutNotify);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const Ref<Toggle>& t : toggles_) {
    if (t && t->isOn()) on.push_back(t.Get());
  }
  return on;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  auto on = ActiveToggles();
  return on.empty() ? nullptr : on.front();
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  // Works on a copy, since a listener may register or unregister toggles during the loop.
  auto toggles = toggles_;
  for (const Ref<Toggle>& t : toggles) {
    if (!t || t.Get() == &toggle) continue;
    if (notify) t->SetIsOn(false);
    else t->SetIsOnWithoutNotify(false);
  }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool allow = allowSwitchOff_;
  // Without this the last toggle to go off would switch itself back on in Set.
  allowSwitchOff_ = true;
  auto toggles = toggles_;
  for (const Ref<Toggle>& t : toggles) {
    if (!t) continue;
    if (notify) t->SetIsOn(false);
    else t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff_ = allow;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& t) { return t.Get() == &toggle; })) {
    toggles_.emplace_back(&toggle);
  }
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
  // Also drops references whose toggle is gone.
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::EnsureValidState() {
  if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles_.empty()) {
    for (const Ref<Toggle>& t : toggles_) {
      if (!t) continue;
      t->SetIsOn(true);
      // Leaves before the iterator is used again, as a listener may have changed toggles_.
      break;
    }
  }
  auto on = ActiveToggles();
  // The first in registration order stays on: with T1 and T2 on, T2 goes off.
  for (std::size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

void ToggleGroup::Fields(FieldVisitor& v) {
  v.Field("allowSwitchOff", allowSwitchOff_);
  v.Operation("SetAllTogglesOff", this, &ToggleGroup::SetAllTogglesOffNotify);
}

}  // namespace engine
