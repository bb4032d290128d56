/*
 * Polls the parts of an assembly each frame and celebrates the first time the required ones are
 * all solved. Either component's Update asks FirstPartsSolved and then calls Announce, whose flag
 * keeps later frames from repeating it. The two components differ in part count, panel time and
 * the name of their event.
 */
#include "vr/scripts/completed_assembling.h"

#include <string>

#include "engine/core/log.h"

namespace {

void WarnIfShort(const GrabbableList& parts, std::size_t count, const char* who) {
  if (parts.size() >= count) return;
  engine::Log::Warning(std::string(who) + " needs " + std::to_string(count) + " parts and lists " +
                       std::to_string(parts.size()) + ": the assembly never completes");
}

// Shows the panel for a while; the routine belongs to the announcing component.
engine::Routine HidePanelAfter(engine::Ref<engine::SceneObject> panel, float seconds) {
  co_await engine::Seconds(seconds);
  // The panel may be gone after the wait, so the reference is tested again.
  if (panel) panel->SetActive(false);
}

template <class Announcer>
void Announce(Announcer& self, CustomEvent<>& event, float panelSeconds) {
  // Set before the event goes out, so listeners already find the completion marked. The
  // celebration object, unlike the panel, is not hidden again here.
  self.gamecompletednotified = true;
  if (self.completedUI) self.completedUI->SetActive(true);
  self.StartRoutine(HidePanelAfter(self.completedUI, panelSeconds));
  event.Invoke();
  if (self.celebration) self.celebration->SetActive(true);
}

}  // namespace

// Entries past `count` are ignored: with 9 listed and a count of 7, the last two may be unsolved.
// An empty reference counts as unsolved.
bool FirstPartsSolved(const GrabbableList& parts, std::size_t count) {
  if (parts.size() < count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!parts[i] || !parts[i]->Solved()) return false;
  }
  return true;
}

void CompletedAssembling::Fields(engine::FieldVisitor& v) {
  v.Field("activitiesDrop", activitiesDrop);
  v.Field("completed", completed);
  v.Field("completedUI", completedUI);
  v.Field("celebration", celebration);
  v.Operation("Completed", this, &CompletedAssembling::Completed);
}

void CompletedAssembling::Start() { WarnIfShort(activitiesDrop, kParts, "CompletedAssembling"); }

void CompletedAssembling::Update() {
  if (!gamecompletednotified && FirstPartsSolved(activitiesDrop, kParts)) Announce(*this, completed, kPanelSeconds);
}

void CompletedAssemblingRover::Fields(engine::FieldVisitor& v) {
  v.Field("activitiesDrop", activitiesDrop);
  v.Field("Rovercompleted", Rovercompleted);
  v.Field("completedUI", completedUI);
  v.Field("celebration", celebration);
  v.Operation("Completed", this, &CompletedAssemblingRover::Completed);
}

void CompletedAssemblingRover::Start() { WarnIfShort(activitiesDrop, kParts, "CompletedAssemblingRover"); }

void CompletedAssemblingRover::Update() {
  if (!gamecompletednotified && FirstPartsSolved(activitiesDrop, kParts)) {
    Announce(*this, Rovercompleted, kPanelSeconds);
  }
}
