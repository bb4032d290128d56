/*
 * Moves a procedure through states 0 to 16. In every frame with a pointer selection, Update stores
 * that selection and Check compares it, the placement hints and the dial with the row for the
 * current state. A passing row shows or hides props, then Advance sets the next state and plays
 * its animation. increaseTemp and decreaseTemp rewrite the dial text, and that text is what Check
 * reads. Start hides the panels first; restart hides them again and puts the dial and the state
 * back to the beginning.
 */
#include "vr/scripts/game_flow.h"

#include "engine/core/log.h"
#include "vr/first_person/first_person_pointer.h"
#include "vr/interactables/grabbable.h"

using KestrionCommons::Vr::FirstPerson::FirstPersonPointer;
using KestrionCommons::Vr::Interactables::Grabbable;

void GameFlow::Fields(engine::FieldVisitor& v) {
  v.Field("anim", anim);
  v.Field("cow", cow);
  v.Field("reset", reset);
  v.Field("dialtemp", dialtemp);
  v.Field("animationplaying", animationplaying);
  v.Field("snapitemstraw", snapitemstraw);
  v.Field("catetar", catetar);
  v.Field("glovesnapitem1", glovesnapitem1);
  v.Field("glovesnapitem2", glovesnapitem2);
  v.Field("dialtempset", dialtempset);
  v.Field("complete", complete);
  v.Field("arrowglove", arrowglove);
  v.Field("spermstraw", spermstraw);
  v.Field("cutting", cutting);
  v.Field("glove1", glove1);
  v.Field("glove2", glove2);
  v.Field("cateterplace", cateterplace);
  v.Field("spermstrawbegin", spermstrawbegin);
  v.Field("spermstrawgrab", spermstrawgrab);
  v.Operation("increaseTemp", this, &GameFlow::increaseTemp);
  v.Operation("decreaseTemp", this, &GameFlow::decreaseTemp);
  v.Operation("tempset", this, &GameFlow::tempset);
  v.Operation("restart", this, &GameFlow::restart);
  v.Operation("setstate", this, &GameFlow::setstate);
}

// An unassigned object is skipped, so a row still advances when one of its props is missing.
void GameFlow::Show(const engine::Ref<engine::SceneObject>& object, bool show) {
  if (object) object->SetActive(show);
}

// An unassigned hint counts as not placed, so a row that requires it cannot pass.
bool GameFlow::Placed(const engine::Ref<engine::SceneObject>& hint) { return hint && !hint->activeSelf(); }

void GameFlow::Start() {
  // The dial is not written here; it keeps its own text until temp first changes or restart runs.
  temp = kStartTemp;
  for (const auto* panel : {&dialtempset, &complete, &cutting, &cateterplace, &glove1, &glove2}) Show(*panel, false);
  if (spermstraw) originposition = spermstraw->transform().position();
}

void GameFlow::Update() {
  // With nothing selected Check is skipped, but selected keeps the previous object, which a later
  // tempset call still tests.
  if (FirstPersonPointer::selectedObject) {
    selected = FirstPersonPointer::selectedObject;
    Check();
  }
  // A missing object or Grabbable counts as not free, so spermstrawbegin is hidden then, as it is
  // while a hand holds the straw.
  const Grabbable* straw = spermstrawgrab ? spermstrawgrab->GetComponent<Grabbable>() : nullptr;
  const bool free = straw && straw->Hand() == nullptr;
  Show(spermstrawbegin, free);
  if (free) engine::Log::Info("grab");
}

void GameFlow::increaseTemp() {
  ++temp;
  ShowDial();
}

void GameFlow::decreaseTemp() {
  --temp;
  ShowDial();
}

void GameFlow::ShowDial() {
  // Has to follow each change of temp, because row 2 of Check compares this text and not the
  // number.
  if (dialtemp) dialtemp->SetText(std::to_string(temp));
}

bool GameFlow::Selected(const char* tag) const { return selected && selected->CompareTag(tag); }

void GameFlow::Advance(std::int32_t next, const char* animation) {
  state = next;
  if (anim) anim->Play(animation);
}

void GameFlow::Check() {
  // Each row sees the state the rows before it left, so one check may pass several rows.
  auto row = [this](std::int32_t at, bool condition) { return !animationplaying && state == at && condition; };
  auto log = [](const std::string& text) { engine::Log::Info(text); };
  if (row(0, Selected("Cap"))) {
    if (cow) cow->Play("Idle_Breath");
    log("Nitrocapremoved");
    Advance(1, "cowInsemination_02");
  }
  // If the dial already reads 36, row 2 passes in this same check: the state goes from 1 to 3, and
  // the dial panel is shown and hidden again at once.
  if (row(1, Selected("spermthaw"))) {
    Show(dialtempset, true);
    log("spermstrawplaced");
    Advance(2, "cowInsemination_02_02");
  }
  const std::string dial = dialtemp ? dialtemp->text() : std::string();
  // Looks at no selection, just at this exact text: eight increases from 28 pass, while 37 waits
  // until the dial comes back.
  if (row(2, dial == "36")) {
    Show(cutting, true);
    log("temp set=36=" + dial);
    Show(dialtempset, false);
    Advance(3, "cowInsemination_03");
  }
  // Both conditions are read at each check, so the item may be placed after the selection, as long
  // as cutstart stays selected.
  if (row(3, Selected("cutstart") && Placed(snapitemstraw))) {
    Show(cutting, false);
    log("place in cutter");
    Advance(4, "cowInsemination_04");
    // Requested after the animation in Advance, so this is the one the animator ends up in.
    if (anim) anim->Play("cowInsemination_04_02");
  }
  if (row(4, Selected("cut"))) {
    log("cut the sperm tube");
    Advance(5, "cowInsemination_05");
  }
  if (row(5, Selected("spermStraw"))) {
    log("put sperm straw in syringe");
    Advance(6, "cowInsemination_06");
  }
  if (row(6, Selected("cateterProtection"))) {
    log("cover cateter with protection");
    Advance(7, "cowInsemination_07");
  }
  // Row 13 accepts the same tag; the state alone tells the two uses apart.
  if (row(7, Selected("cateter"))) {
    Show(arrowglove, true);
    if (cow) cow->Play("Insemination_01");
    log("cover cateter with protection");
    Advance(8, "cowInsemination_08");
  }
  if (row(8, Selected("glovebox"))) {
    Show(arrowglove, false);
    log("cover cateter with protection");
    Advance(9, "cowInsemination_08_1");
    if (anim) anim->Play("cowInsemination_09");
  }
  if (row(9, Selected("lubricant"))) {
    // glove1 appears only if glovesnapitem1 is already switched off, but the step advances either
    // way.
    if (Placed(glovesnapitem1)) Show(glove1, true);
    log("cover cateter with protection");
    Advance(10, "cowInsemination_10");
  }
  if (row(10, Selected("glovedrop1") && Placed(glovesnapitem1))) {
    Show(glove1, false);
    if (Placed(glovesnapitem2)) Show(glove2, true);
    log("place glove at cow's back");
    Advance(11, "cowInsemination_11");
  }
  if (row(11, Selected("glovedrop2") && Placed(glovesnapitem2))) {
    Show(glove2, false);
    Show(cateterplace, true);
    log("place glove at cow's back");
    Advance(12, "cowInsemination_12");
  }
  if (row(12, Selected("cateterdrop") && Placed(catetar))) {
    Show(cateterplace, false);
    log("keep syringe in place");
    Advance(13, "cowInsemination_13");
  }
  if (row(13, Selected("cateter"))) {
    log("insert syringe");
    Advance(14, "cowInsemination_14");
  }
  if (row(14, Selected("cateterSyringe"))) {
    log("insemiate");
    Show(complete, true);
    timer = 0;
    Advance(15, "cowInsemination_15");
  }
  if (row(15, Selected("complete"))) {
    if (cow) cow->Play("Idle_Breath");
    log("remove");
    Show(complete, false);
    timer = 0;
    // selected is not null here, because Selected has just returned true for it.
    log(std::to_string(selected->layer) + selected->name() + selected->tag);
    // No row starts at 16, so later checks change nothing until restart or setstate moves the
    // state.
    Advance(kLastState, "cowInsemination_16");
  }
}

void GameFlow::restart() {
  if (reset) reset->ReturnToOriginalPos();
  // temp is set before ShowDial, which writes whatever temp holds. A dial left at 36 would let row
  // 2 pass as soon as the state reached 2.
  temp = kStartTemp;
  ShowDial();
  engine::Log::Info("Reset");
  state = 0;
  for (const auto* panel : {&cateterplace, &glove1, &glove2, &dialtempset, &cutting, &complete}) Show(*panel, false);
  if (spermstraw) {
    // Goes through a switch off and on even when it was active already, and ends active whatever
    // it was before.
    spermstraw->SetActive(false);
    spermstraw->SetActive(true);
  }
  if (anim) anim->Play("cowInsemination_01");
}

bool GameFlow::AnimatorIsPlaying() const {
  if (!anim) return false;
  const engine::AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
  return info.length > info.normalizedTime;
}
