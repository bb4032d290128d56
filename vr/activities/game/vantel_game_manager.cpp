/*
 * Runs the logic of a scenario scene between the question sheets, the quests manager, the scenario
 * store and the scene's own listeners. A downloaded spreadsheet becomes questions, which are
 * announced to the scene; submits and drops come back, are sent on as quest actions and are then
 * announced as correct. Changes of quest state go to the store. State changes pass through
 * SetState, which also applies the movement lock, so code that needs a certain lock while
 * answering must set lockedInPlace before calling it.
 */
#include "vr/activities/game/vantel_game_manager.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <utility>

#include "backend/analytics/analytics_vr.h"
#include "backend/scenario_store/firebase_scenario_manager.h"
#include "backend/spreadsheets/google_sheet_vantel.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "foundation/scene_component_extensions.h"
#include "foundation/text_format.h"
#include "vr/activities/boards/activity_sign.h"
#include "vr/activities/carry/activity_drop.h"
#include "vr/activities/quests/quests_manager.h"
#include "vr/activities/quests/stored_quests.h"
#include "vr/controls/teleport_controller.h"
#include "vr/first_person/first_person_commons_controller.h"

namespace Vantel::Scenarios {

namespace {
using KestrionCommons::Firebase::Database::FirebaseScenarioManager;
using KestrionCommons::GoogleSheets::Connection::GoogleSheetVantelVRManager;
using KestrionCommons::QuestsSystem::QuestsManager;
using KestrionCommons::QuestsSystem::Data::ActionTypes;
using KestrionCommons::QuestsSystem::Data::GameAction;

// As the engine's vectors print: two decimals, in brackets.
std::string Show(std::initializer_list<float> parts) {
  std::string text = "(";
  // The text already holds the opening bracket, so a size above 1 means that a number came before
  // and a separator is due: 1 and 2.5 give "(1.00, 2.50)".
  for (float part : parts) text += (text.size() > 1 ? ", " : "") + orvo::text::FormatPattern(part, "0.00");
  return text + ")";
}

// Changes the letters A to Z and leaves every other byte alone, so accented letters in sheet
// titles or ids still have to match exactly.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}
}  // namespace

void VantelGameManager::Fields(engine::FieldVisitor& v) {
  v.Field("sheetNames", sheetNames);
  v.Field("GameStateChanged", GameStateChanged);
  v.Field("TutorialAlreadyDone", TutorialAlreadyDone);
  v.Operation("OnSnapPoint", this, &VantelGameManager::OnSnapPoint);
  v.Operation("OnQuestStarted", this, &VantelGameManager::OnQuestStarted);
  v.Operation("ResetAllQuests", this, &VantelGameManager::ResetAllQuests);
}

void VantelGameManager::Awake() { KestrionCommons::Utils::ExtensionMethods::makeSingleton(*this, instance, sceneObject(), false); }

// Connects to whichever of the three sources exist at this moment. A missing one is skipped, so
// the scene still runs without it, but one that appears later is not connected.
void VantelGameManager::Start() {
  if (auto* sheets = GoogleSheetVantelVRManager::Instance()) {
    sheets->SheetDownloaded.AddListener(this, &VantelGameManager::OnSpreadsheetDownloaded);
  }
  if (auto* quests = QuestsManager::Instance()) {
    quests->QuestCompleted.AddListener(this, &VantelGameManager::OnQuestCompleted);
    quests->QuestStatechanged.AddListener(this, &VantelGameManager::OnQuestStateChanged);
    quests->AllQuestsCompleted.AddListener(this, &VantelGameManager::OnGameCompleted);
  }
  if (auto* store = FirebaseScenarioManager::Instance()) {
    store->TutorialAlreadyDone.AddListener(this, &VantelGameManager::OnTutorialAlreadyDone);
  }
}

void VantelGameManager::OnSubmitButton(ActivitySign& activity) {
  // A board that never got its question cannot be judged; it must not count as answered.
  if (!activity.ActivityData()) {
    engine::Log::Info("Some answers are wrong! logic side");
    return;
  }
  // Holds the answers of all the board's rows. Each page's choice is accepted if it equals any of
  // them, not just the answer of its own row.
  const auto& corrects = activity.ActivityData()->Corrects();
  for (QuestionsPage* page : activity.PagesList()) {
    const ActivityOptionbutton* selected = page ? page->Selected() : nullptr;
    // A missing page or a page without a choice counts as wrong. The first failure returns before
    // any action is sent, so a partly right board has no effect on the quests.
    if (selected == nullptr || std::find(corrects.begin(), corrects.end(), selected->Answer()) == corrects.end()) {
      engine::Log::Info("Some answers are wrong! logic side");
      return;
    }
  }
  if (auto* quests = QuestsManager::Instance()) {
    quests->SendAction(std::make_shared<GameAction>(activity.QuestionId(), ActionTypes::SUBMIT));
  }
  // Virtual: the equipment version also changes the game state after announcing the answer.
  OnCorrectAnswer(activity);
}

void VantelGameManager::OnDrop(ActivityDrop& dropped) {
  if (auto* quests = QuestsManager::Instance()) {
    // Actions are matched by name and type, so a SUBMIT action with the same id is not counted by
    // a drop.
    quests->SendAction(std::make_shared<GameAction>(dropped.ActionId(), ActionTypes::DROP));
  }
  OnDroppedCorrect(dropped);
}

void VantelGameManager::OnCorrectAnswer(ActivitySign& activity) { AnsweredCorrect.Invoke(&activity); }

void VantelGameManager::OnDroppedCorrect(ActivityDrop& dropped) { DroppedCorrect.Invoke(&dropped); }

// Stores the state, tells the listeners, then settles the lock. FREE and CARRYING release it,
// TUTORIAL sets it, and ANSWERING keeps whatever was there, because a player may answer either at
// a snap point or after a drop.
void VantelGameManager::SetState(VantelGamesState state) {
  currentState = state;
  // Listeners run before the lock is updated: they see the new CurrentState but still the old
  // LockedInPlace. The tests below read currentState rather than the argument, so if a listener
  // sets another state, that later state decides the lock.
  GameStateChanged.Invoke(state);
  if (currentState == VantelGamesState::FREE || currentState == VantelGamesState::CARRYING) {
    lockedInPlace = false;
  } else if (currentState == VantelGamesState::TUTORIAL) {
    lockedInPlace = true;
  }
  engine::Log::Info(std::string(lockedInPlace ? "True" : "False") + " in place");
  // Applied on every call, even without a change, which lets a caller set lockedInPlace and have
  // it take effect by repeating a state.
  KestrionCommons::Vr::Controls::TeleportController::SetDisabled(lockedInPlace);
  KestrionCommons::Vr::FirstPerson::FirstPersonCommonsController::SetDisabled(lockedInPlace);
}

// Makes the quest with this id the current one. An unknown id leaves the current quest as it was.
void VantelGameManager::OnQuestStarted(std::string questId) {
  for (const auto& quest : GetQuests()) {
    if (quest->Id != questId) continue;
    currentQuest = quest;
    engine::Log::Info("Started quest " + questId);
    return;
  }
}

void VantelGameManager::OnQuestCompleted(std::shared_ptr<Quest>) { currentQuest.reset(); }

void VantelGameManager::OnQuestStateChanged(std::shared_ptr<Quest> quest, CompletedQuestsDTO summary) {
  // Without a store or a quest the change is not saved; play goes on regardless.
  if (auto* store = FirebaseScenarioManager::Instance(); store && quest) {
    store->UpdateQuest(KestrionCommons::QuestsSystem::ToStored(*quest), summary);
  }
}

void VantelGameManager::OnGameCompleted(QuestList) {
  // Without a store the completion is still reported, with an empty title.
  const std::string title = FirebaseScenarioManager::Instance() ? FirebaseScenarioManager::Instance()->ScenarioId() : "";
  KestrionCommons::Analytics::VrAnalytics::OnExperienceGameCompleted(
      std::make_shared<KestrionCommons::Analytics::Model::ScenarioCompletedEntry>(engine::Application::productName(),
                                                                                 title));
}

void VantelGameManager::OnTutorialAlreadyDone(bool done) { TutorialAlreadyDone.Invoke(done); }

// Enters TUTORIAL first, so the forced teleport happens with the movement lock already on. A null
// position leaves the player in place.
void VantelGameManager::OnTutorialStarted(engine::Transform* position) {
  SetState(VantelGamesState::TUTORIAL);
  if (position != nullptr) SetPlayerPosition(*position);
}

void VantelGameManager::OnTutorialFinished() {
  if (auto* store = FirebaseScenarioManager::Instance()) store->OnTutorialFinished();
  SetState(VantelGamesState::FREE);
}

void VantelGameManager::SetPlayerPosition(engine::Transform& target) {
  const engine::Vector3 p = target.position();
  const engine::Quaternion r = target.rotation();
  engine::Log::Info("Teleport " + Show({p.x, p.y, p.z}) + "  " + Show({r.x, r.y, r.z, r.w}));
  KestrionCommons::Vr::Controls::TeleportController::ForceTeleport(p, r);
}

void VantelGameManager::ResetAllQuests() {
  if (auto* store = FirebaseScenarioManager::Instance()) store->ResetAllQuests();
}

VantelGameManager::QuestList VantelGameManager::GetQuests() const {
  auto* quests = QuestsManager::Instance();
  // Without a quests manager the list is empty, so callers can loop over it without a check.
  return quests ? quests->QuestsList() : QuestList{};
}

// Builds a question for each distinct id in the sheets that sheetNames lists, then announces them.
// Sheet titles and names are compared in lower case; a sheet without a title counts as having an
// empty one.
void VantelGameManager::OnSpreadsheetDownloaded(std::shared_ptr<KestrionCommons::GoogleSheets::Model::SpreadSheet> sheet) {
  auto* reader = GoogleSheetVantelVRManager::Instance();
  if (sheet && sheet->Sheets && reader != nullptr) {
    for (const auto& page : *sheet->Sheets) {
      if (!page) continue;
      const std::string title = Lower(page->Properties ? page->Properties->Title.value_or("") : "");
      for (const std::string& entry : sheetNames) {
        if (title != Lower(entry)) continue;
        std::vector<std::string> ids;
        // Gives the reference below something lasting to bind to when a sheet has no values,
        // without copying the rows when it has.
        static const std::vector<VantelQuestion::Row> none;
        const auto& rows = page->Values && page->Values->Values ? *page->Values->Values : none;
        // Row 0 holds the headings. Rows without cells are skipped because the id is read from the
        // first cell.
        for (std::size_t i = 1; i < rows.size(); ++i) {
          if (rows[i].empty()) continue;
          // Keeps the first appearance of each id, in sheet order: q1, q2, q1 gives q1, q2.
          if (std::find(ids.begin(), ids.end(), rows[i][0]) == ids.end()) ids.push_back(rows[i][0]);
        }
        for (const std::string& id : ids) {
          try {
            questions.push_back(std::make_shared<VantelQuestion>(Lower(entry), Lower(id), *reader));
          } catch (const std::exception& failure) {
            engine::Log::Info(failure.what());
          }
        }
      }
    }
  }
  if (!questions.empty()) GoogleSheetActivitiesLoaded.Invoke(questions);
  // Repeats the current state so that listeners hear it after the questions have arrived, and also
  // when there were none.
  SetState(currentState);
}

void EquipmentsGameManager::Start() {
  VantelGameManager::Start();
  if (auto* quests = QuestsManager::Instance()) {
    quests->QuestsCreated.AddListener(this, &EquipmentsGameManager::OnQuestsCreated);
  }
}

// Passes the quests on without the summary, which listeners of this event do not receive.
void EquipmentsGameManager::OnQuestsCreated(QuestList quests, CompletedQuestsDTO) { QuestsCreated.Invoke(quests); }

void EquipmentsGameManager::OnLockedInPlace() {
  // Must come before SetState, since ANSWERING by itself does not turn the lock on.
  lockedInPlace = true;
  SetState(VantelGamesState::ANSWERING);
}

void EquipmentsGameManager::OnCorrectAnswer(ActivitySign& activity) {
  VantelGameManager::OnCorrectAnswer(activity);
  // A board with something to grab leads to CARRYING, any other straight to FREE. Both release the
  // lock, and both follow the AnsweredCorrect event.
  SetState(activity.Grabbable() ? VantelGamesState::CARRYING : VantelGamesState::FREE);
}

void EquipmentsGameManager::OnDroppedCorrect(ActivityDrop& dropped) {
  VantelGameManager::OnDroppedCorrect(dropped);
  // ANSWERING would keep an earlier lock, so it is cleared first to let the player walk on to the
  // next board.
  lockedInPlace = false;
  SetState(VantelGamesState::ANSWERING);
}

}  // namespace Vantel::Scenarios
