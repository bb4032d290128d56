/*
 * Checks how records sent to the quests manager move action counts, quest completion and the
 * progress summaries, and how quests convert to and from their stored form. The fixture builds a
 * manager in a test scene and writes its events as short strings into one list, so a test can
 * compare both content and order. Tests add quests, send records by name and type, then read the
 * actions, the manager or that list. The stored-form test needs no scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/json/schema.h"
#include "testing/engine_harness.h"
#include "vr/activities/quests/quests_manager.h"
#include "vr/activities/quests/stored_quests.h"

namespace KestrionCommons::QuestsSystem {
namespace {

using Data::ActionTypes;
using Data::GameAction;
using Data::Milestone;
using Data::Quest;

// What a test sends: just a name and a type, since those decide which actions count it.
std::shared_ptr<GameAction> Record(const std::string& name, ActionTypes type = ActionTypes::SUBMIT) {
  return std::make_shared<GameAction>(name, type);
}
// An action to be counted, with no records yet and not complete.
std::shared_ptr<GameAction> Action(const std::string& name, int timesNeeded, ActionTypes type = ActionTypes::SUBMIT,
                                   int order = 0) {
  return std::make_shared<GameAction>(name, type, order, timesNeeded, "", false, 0);
}
// The name is derived from the id, which the log check for "Quest q2" relies on.
std::shared_ptr<Quest> OneMilestone(const std::string& id, std::vector<std::shared_ptr<GameAction>> actions) {
  return std::make_shared<Quest>(id, "Quest " + id,
                                 std::vector{std::make_shared<Milestone>(std::move(actions), std::string())});
}

// A scene with the quests manager, and a log of the quest and manager events in the order they came.
class QuestsTest : public ::testing::Test {
 protected:
  QuestsTest() {
    // The scene owns the component; the test only borrows the pointer.
    manager = &harness.scene().CreateObject("Quests").AddComponent<QuestsManager>();
    manager->QuestCompleted.AddListener([this](std::shared_ptr<Quest> q) { events.push_back("completed " + q->Id); });
    manager->AllQuestsCompleted.AddListener([this](QuestsManager::QuestList) { events.push_back("all completed"); });
    manager->QuestStatechanged.AddListener([this](std::shared_ptr<Quest> q, CompletedQuestsDTO s) {
      events.push_back("state " + q->Id + " " + Summary(s));
    });
    manager->QuestsProgressChanged.AddListener([this](CompletedQuestsDTO s) { events.push_back("progress " + Summary(s)); });
    manager->QuestsCreated.AddListener([this](QuestsManager::QuestList, CompletedQuestsDTO s) {
      events.push_back("created " + Summary(s));
    });
  }
  // Gives percent, then completed over total: progress 0.5 with one of three quests complete reads
  // "50% 1/3". Rounding keeps small float errors out of the text.
  static std::string Summary(const CompletedQuestsDTO& s) {
    return std::to_string(static_cast<int>(std::lround(s.progress * 100))) + "% " + std::to_string(s.completedQuests) +
           "/" + std::to_string(s.totalQuests);
  }
  void Send(const std::string& name, ActionTypes type = ActionTypes::SUBMIT) { manager->SendAction(Record(name, type)); }

  testing_support::EngineHarness harness;
  QuestsManager* manager = nullptr;
  std::vector<std::string> events;
};

TEST_F(QuestsTest, AnActionCountsOnlyRecordsOfItsExactNameAndType) {
  auto action = Action("board1", 3);
  int raised = 0;
  // Raised for each counted record, not just the last: three matching records give three calls.
  action->ActionCompleted.AddListener([&](std::shared_ptr<GameAction>) { ++raised; });
  manager->AddQuests({OneMilestone("q", {action})});
  const struct {
    std::string name;
    ActionTypes type;
    int times;
    float progress;
    bool completed;
  } steps[] = {
      {"board1", ActionTypes::DROP, 0, 0.0f, false},    // same name, other type
      {"Board1", ActionTypes::SUBMIT, 0, 0.0f, false},  // letter case differs
      {"board1", ActionTypes::SUBMIT, 1, 1 / 3.0f, false},
      {"board1", ActionTypes::SUBMIT, 2, 2 / 3.0f, false},
      {"board1", ActionTypes::SUBMIT, 3, 1.0f, true},
  };
  // The steps build on each other, as the count carries over: two misses leave it at 0, then three
  // matches take it to 3 of 3.
  for (const auto& s : steps) {
    Send(s.name, s.type);
    EXPECT_EQ(action->CurrentTimes, s.times) << s.name;
    EXPECT_FLOAT_EQ(action->GetActionProgress(), s.progress) << s.name;
    EXPECT_EQ(action->Completed, s.completed) << s.name;
  }
  EXPECT_EQ(raised, 3);
  // The quest left ActionSent at the third record, so a fourth doesn't reach the action.
  Send("board1");
  EXPECT_EQ(action->CurrentTimes, 3) << "the completed quest stopped listening";
}

TEST_F(QuestsTest, TwoActionsOfOneNameAndTypeBothCountARecord) {
  auto first = Action("tray", 1, ActionTypes::DROP);
  auto second = Action("tray", 2, ActionTypes::DROP);
  manager->AddQuests({OneMilestone("q", {first, second})});
  // One record takes the first action to 1 of 1 and the second to 1 of 2, so the total is (1 +
  // 0.5) / 2 = 0.75.
  Send("tray", ActionTypes::DROP);
  EXPECT_TRUE(first->Completed);
  EXPECT_EQ(second->CurrentTimes, 1);
  EXPECT_FLOAT_EQ(manager->GetTotalProgress(), 0.75f);
}

TEST_F(QuestsTest, TheLastOpenActionCompletesTheQuestAndTheScenarioInOrder) {
  auto open = Action("b2", 1);
  auto last = OneMilestone("q2", {open});
  // Heard first, as they listen before the quest is wired.
  open->ActionCompleted.AddListener([this](std::shared_ptr<GameAction>) { events.push_back("action"); });
  last->Milestones[0]->MilestoneDone.AddListener([this](std::shared_ptr<Milestone>) { events.push_back("milestone"); });
  manager->AddQuests({OneMilestone("q1", {Action("b1", 1)}), last});
  // Finishing q1 first leaves q2's only action as the last one open in the scene.
  Send("b1");
  // Drops the events of registration and of q1, leaving just what the next record causes.
  events.clear();
  harness.Log().Clear();
  Send("b2");
  // The completion events come before the summaries because Quest::OnMilestoneDone raises
  // QuestCompleted ahead of QuestStateChanged, and the manager checks the total while handling the
  // former.
  EXPECT_EQ(events, (std::vector<std::string>{"action", "milestone", "completed q2", "all completed",
                                              "state q2 100% 2/2", "progress 100% 2/2"}));
  EXPECT_TRUE(harness.Log().Contains("<b>Quest completed Quest q2</b>"));
  EXPECT_TRUE(harness.Log().Contains("<b>quest manager state changed q2</b>"));
  EXPECT_FALSE(manager->GetQuest("q2")->Active);
}

TEST_F(QuestsTest, RegistrationKeepsTheFirstOfAnIdAndCountsStoredCompleteQuests) {
  auto done = OneMilestone("q1", {std::make_shared<GameAction>("b1", ActionTypes::SUBMIT, 0, 1, "", true, 1)});
  // Neither flag follows from the finished action; both are set by hand, as FromStored does.
  done->Completed = true;
  done->Milestones[0]->Completed = true;
  auto open = OneMilestone("q2", {Action("b2", 1)});
  // The third quest repeats id q2 and is dropped, though the total given with creation still
  // counts it. Progress is over the two registered actions, 1 of 2.
  manager->AddQuests({done, open, OneMilestone("q2", {Action("other", 1)})});
  EXPECT_EQ(events, (std::vector<std::string>{"progress 50% 1/3", "created 50% 1/3"}));
  EXPECT_EQ(manager->QuestsList(), (QuestsManager::QuestList{done, open}));
  Send("b1");
  EXPECT_EQ(done->Milestones[0]->Actions[0]->CurrentTimes, 1) << "a complete quest hears nothing";
  events.clear();
  // The completion of q2 and of all quests comes first, so the state line is the third entry.
  Send("b2");
  EXPECT_EQ(events.at(2), "state q2 100% 2/2") << "later summaries count the registry";
}

// The sound forms of what the quest model leaves open or gets wrong.
TEST_F(QuestsTest, Mends) {
  const struct {
    const char* what;
    int timesNeeded;
    int records;
    bool completed;
    float progress;
  } counts[] = {{"a count of 0 needs one record", 0, 1, true, 1.0f},
                {"a negative count needs one record", -2, 1, true, 1.0f},
                {"before its record, progress 0", 0, 0, false, 0.0f}};
  for (const auto& c : counts) {
    // The id q is used again in each round, and AddQuest would ignore it if the old one were still
    // registered.
    manager->DeleteAll();
    auto action = Action("a", c.timesNeeded);
    manager->AddQuests({OneMilestone("q", {action})});
    for (int i = 0; i < c.records; ++i) Send("a");
    EXPECT_EQ(action->Completed, c.completed) << c.what;
    EXPECT_FLOAT_EQ(manager->GetTotalProgress(), c.progress) << c.what;
    EXPECT_FALSE(std::isnan(manager->GetTotalProgress())) << c.what;
  }

  manager->DeleteAll();
  EXPECT_EQ(manager->GetTotalProgress(), 0.0f) << "an empty registry";
  // Here a quest is registered but the action count is 0, so the division is skipped.
  manager->AddQuests({OneMilestone("empty", {})});
  EXPECT_EQ(manager->GetTotalProgress(), 0.0f) << "quests without actions";

  // A reset drops the old quests: they count nothing and raise nothing any more.
  auto old = Action("b", 2);
  manager->DeleteAll();
  manager->AddQuests({OneMilestone("q", {old})});
  manager->DeleteAll();
  events.clear();
  Send("b");
  EXPECT_EQ(old->CurrentTimes, 0);
  EXPECT_TRUE(events.empty());
  // Proves the detaching itself: a dropped quest still listening would show up in this count.
  EXPECT_EQ(manager->ActionSent.ListenerCount(), 0u);
}

TEST_F(QuestsTest, ASecondManagerGoes) {
  harness.scene().CreateObject("Second").AddComponent<QuestsManager>();
  harness.Step();
  EXPECT_EQ(QuestsManager::Instance(), manager);
  EXPECT_EQ(QuestsCreatedSource::Current(), manager);
  // Quests is the name of the first object, not of the one refused.
  EXPECT_TRUE(harness.Log().Contains("Error: attemp to create another instance of Quests (QuestsManager)"));
}

TEST(StoredQuests, TheRecordFormHasTheMembersNamesAndReadsBackWithFreshEvents) {
  auto quest = OneMilestone("q1", {Action("tray", 2, ActionTypes::DROP, 3)});
  // One of two needed records, to show that a partial count is written.
  quest->Milestones[0]->Actions[0]->CurrentTimes = 1;
  // Parsing the output first makes the comparison ignore key order and spacing.
  const nlohmann::json written = nlohmann::json::parse(Firebase::Json::Serialize(*ToStored(*quest)));
  const nlohmann::json expected = nlohmann::json::parse(R"({
    "Id": "q1", "Name": "Quest q1", "Completed": false, "Active": false,
    "Milestones": [{"milestoneId": "", "Completed": false, "Actions": [{
      "Name": "tray", "Description": "", "ActionType": 2, "Order": 3, "TimesNeeded": 2, "CurrentTimes": 1,
      "Completed": false, "ActionCompleted": {}}],
      "MilestoneDone": {}, "ActionCompleted": {}, "ActionReceived": {}}],
    "ActionReceived": {}, "QuestCompleted": {}, "QuestStateChanged": {}})");
  EXPECT_EQ(written, expected);

  // Keys in any letter case; the events of the read quest have no listeners.
  auto read = Firebase::Json::Deserialize<Stored::Quest>(
      R"({"id": "q1", "NAME": "Feed", "completed": true, "milestones": [{"Completed": true, "actions": [
         {"name": "tray", "actionType": 2, "timesNeeded": 2, "currentTimes": 2, "completed": true,
          "ActionCompleted": {}}]}], "QuestCompleted": {}})");
  // Stops the test on a parse error, as the next line dereferences the value.
  ASSERT_FALSE(read.failed()) << read.error;
  auto back = FromStored(*read.value);
  EXPECT_EQ(back->Id, "q1");
  EXPECT_EQ(back->Name, "Feed");
  EXPECT_TRUE(back->Completed);
  ASSERT_EQ(back->Milestones.size(), 1u);
  const auto& action = *back->Milestones[0]->Actions.at(0);
  EXPECT_EQ(action.ActionType, ActionTypes::DROP);
  EXPECT_EQ(action.CurrentTimes, 2);
  EXPECT_TRUE(action.Completed);
  // The input holds an ActionCompleted object, yet it brings no listeners.
  EXPECT_EQ(action.ActionCompleted.ListenerCount(), 0u);
  EXPECT_EQ(back->QuestCompleted.ListenerCount(), 0u);
}

}  // namespace
}  // namespace KestrionCommons::QuestsSystem
