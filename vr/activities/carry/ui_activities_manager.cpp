/*
 * Connects the scene's boards and carry objects to VantelGameManager. Submits and drops go from
 * the scene to the game, while loaded questions, correct answers, created quests and state changes
 * come back through its events. The base class gives boards their questions and remembers the
 * answered ones; the equipment class adds carry tasks, which it restores from stored progress and
 * unlocks once their board is answered. Both subscribe in Start, so the game manager's instance
 * has to exist by then.
 */
#include "vr/activities/carry/ui_activities_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "foundation/scene_component_extensions.h"
#include "vr/activities/status/activity_status_menu.h"

using Vantel::Scenarios::VantelGameManager;
using Vantel::Scenarios::VantelGamesState;

void UIActivitiesManager::Fields(engine::FieldVisitor& v) {
  v.Field("activities", activities);
  v.Field("snapParticles", snapParticles);
}

void UIActivitiesManager::Awake() { KestrionCommons::Utils::ExtensionMethods::makeSingleton(*this, instance, sceneObject(), false); }

void UIActivitiesManager::Start() {
  ActivityStatusMenu::ResetQuests.AddListener(this, &UIActivitiesManager::OnResetQuests);
  if (auto* game = VantelGameManager::Instance()) {
    game->GameStateChanged.AddListener(this, &UIActivitiesManager::OnGameStateChanged);
    game->AnsweredCorrect.AddListener(this, &UIActivitiesManager::OnAnsweredCorrect);
    game->GoogleSheetActivitiesLoaded.AddListener(this, &UIActivitiesManager::OnQuestionsLoaded);
  }
  for (const auto& board : activities) {
    if (board) board->ButtonSubmitPressed.AddListener(this, &UIActivitiesManager::OnSubmitButton);
  }
}

void UIActivitiesManager::OnSubmitButton(ActivitySign* board) {
  if (auto* game = VantelGameManager::Instance(); game && board) game->OnSubmitButton(*board);
}

void UIActivitiesManager::OnAnsweredCorrect(ActivitySign* board) {
  if (board == nullptr) return;
  engine::Log::Info("Answered correct " + board->QuestId() + " " + board->QuestionId());
  // A board can be answered correctly more than once but is listed once.
  const bool known = std::any_of(answered.begin(), answered.end(), [&](const auto& r) { return r.Get() == board; });
  if (!known) answered.emplace_back(board);
}

void UIActivitiesManager::OnResetQuests() {
  for (const auto& board : activities) {
    if (board) board->ResetSignState();
  }
  // Emptied before the game resets its quests, so a state change raised by that reset finds no
  // answered board whose object it would unlock.
  answered.clear();
  if (auto* game = VantelGameManager::Instance()) game->ResetAllQuests();
}

void UIActivitiesManager::OnQuestionsLoaded(std::vector<std::shared_ptr<Vantel::Scenarios::VantelQuestion>> questions) {
  for (const auto& board : activities) {
    // Boards that already have a question keep it, so a repeated load fills only those still
    // without one.
    if (!board || board->ActivityData()) continue;
    std::string id = board->QuestionId();
    // Only the board's id is lowercased, so the loaded ids must already be in lower case. The
    // unsigned char parameter matters because tolower is undefined for negative values other than
    // EOF.
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto found = std::find_if(questions.begin(), questions.end(), [&](const auto& q) { return q && q->QuestionId() == id; });
    if (found != questions.end()) board->SetQuestionData(*found);
  }
}

void UIActivitiesManager::OnGameStateChanged(VantelGamesState state) {
  if (state != VantelGamesState::ANSWERING && snapParticles) snapParticles->SetActive(false);
}

void UIEquipmentActivitiesManager::Fields(engine::FieldVisitor& v) {
  UIActivitiesManager::Fields(v);
  v.Field("activitiesDrop", activitiesDrop);
}

void UIEquipmentActivitiesManager::Start() {
  // The base Start connects the boards and the shared game events; the drops and created quests
  // are added on top.
  UIActivitiesManager::Start();
  for (const auto& drop : activitiesDrop) {
    if (!drop) continue;
    drop->ActivityDropped.AddListener(this, &UIEquipmentActivitiesManager::OnDrop);
  }
  if (auto* game = VantelGameManager::Instance()) {
    game->QuestsCreated.AddListener(this, &UIEquipmentActivitiesManager::OnQuestsCreated);
  }
}

void UIEquipmentActivitiesManager::OnDrop(ActivityDrop* drop) {
  if (drop == nullptr) return;
  dropped.emplace_back(drop);
  if (auto* game = VantelGameManager::Instance()) game->OnDrop(*drop);
}

void UIEquipmentActivitiesManager::OnResetQuests() {
  UIActivitiesManager::OnResetQuests();
  dropped.clear();
}

void UIEquipmentActivitiesManager::OnQuestsCreated(VantelGameManager::QuestList quests) {
  // Gathers the actions of all milestones of all quests into one list, so a drop can be matched
  // whichever quest it belongs to.
  std::vector<std::shared_ptr<KestrionCommons::QuestsSystem::Data::GameAction>> actions;
  for (const auto& quest : quests) {
    if (!quest) continue;
    for (const auto& milestone : quest->Milestones) {
      if (milestone) actions.insert(actions.end(), milestone->Actions.begin(), milestone->Actions.end());
    }
  }
  for (const auto& drop : activitiesDrop) {
    if (!drop) continue;
    const bool done = std::any_of(actions.begin(), actions.end(), [&](const auto& a) {
      // The drop's action id is matched against the action's name, and the action must be
      // completed.
      return a && a->Name == drop->ActionId() && a->Completed;
    });
    // SetCompleted raises no ActivityDropped, so restored progress doesn't come back through
    // OnDrop as a new drop.
    if (done) drop->SetCompleted();
  }
}

void UIEquipmentActivitiesManager::OnGameStateChanged(VantelGamesState state) {
  // Replaces the base rule and doesn't call it: here the particles go off only in FREE and
  // CARRYING, while the base turns them off in every state but ANSWERING.
  if ((state == VantelGamesState::FREE || state == VantelGamesState::CARRYING) && snapParticles) {
    snapParticles->SetActive(false);
  }
  if (auto* game = VantelGameManager::Instance()) {
    for (const auto& quest : game->GetQuests()) {
      if (!quest || quest->Milestones.empty() || !quest->Milestones.front()) continue;
      auto& list = quest->Milestones.front()->Actions;
      // Sorts the milestone's own list in place, for the first milestone of each quest only. The
      // stable sort keeps actions that compare equal in their order, so repeated state changes
      // don't shuffle them.
      std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
    }
  }
  for (const auto& board : activities) {
    if (!board || !board->Grabbable()) continue;
    const bool isAnswered = std::any_of(answered.begin(), answered.end(), [&](const auto& r) { return r.Get() == board.Get(); });
    // The object to carry is unlocked only after its board has been answered correctly. This loop
    // never locks one again.
    if (isAnswered) board->Grabbable()->Enable(true);
  }
}
