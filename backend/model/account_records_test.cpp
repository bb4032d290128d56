/*
 * Checks the records tied to a user account: the user with scenarios and quests, tokens, activity
 * entries and the replies of the sign-in service. Most tests read a JSON text into a record, check
 * its members, then write it out and compare keys or whole texts. The others build records
 * directly to check quest updates, expiry times and time stamp texts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/json/schema.h"
#include "backend/model/activity.h"
#include "backend/model/tokens.h"
#include "backend/model/user.h"
#include "engine/core/log.h"

namespace Json = KestrionCommons::Firebase::Json;
using namespace KestrionCommons::Firebase::Model;
using namespace KestrionCommons::Firebase::Response;
using KestrionCommons::Firebase::Model::Scenarios::ScenarioDatabase;
using KestrionCommons::QuestsSystem::Stored::Quest;

namespace {

// Returns null both for a failed read and for a JSON null. The failure is recorded without
// stopping the test, so a caller that dereferences the result should assert on it first.
std::shared_ptr<User> ReadUser(const std::string& text) {
  auto parsed = Json::Deserialize<std::shared_ptr<User>>(text);
  EXPECT_FALSE(parsed.failed()) << parsed.error;
  return parsed.value ? *parsed.value : nullptr;
}

// The keys deliberately mix spellings and types: "favoriteVideos" beside "localauthors", and
// questsCompleted as the text "1" beside totalQuests as a number. v2 stands before v1 so that a
// map that sorted its keys would be noticed. There is no background picture, which leaves that
// member absent.
const char* kUserFixture = R"({
  "favoriteVideos":{"v2":"v2","v1":"v1"},"localauthors":{"a":"a"},
  "localImageuploads":{"i1":{"id":"i1","title":"Mine","isjpg":true,"360Image":["m1"]}},
  "scenarios":{"OrvoVR_farm":{"appId":"OrvoVR","scenarioId":"OrvoVR_farm","progress":0.5,"questsCompleted":"1",
     "totalQuests":2,"tutorialDone":true,"quests":{"q1":{"Id":"q1","Name":"Feed","Completed":true,
     "Milestones":[{"milestoneId":"","Completed":true,"Actions":[{"Name":"board1","ActionType":0,"TimesNeeded":1,"CurrentTimes":1,"Completed":true}]}]}}}},
  "firstname":"Ann","lastname":"Lee","username":"ann@x.org","email":"ann@x.org","companyschool":"School",
  "learningarea":"Biology","localId":"uid1","country":"NL","activityLog":["k1","k2"],"newsupdates":true,
  "ProfilePicture":["p1","p2"]})";

TEST(AccountRecords, UserFixtureReadsEveryKey) {
  auto user = ReadUser(kUserFixture);
  ASSERT_TRUE(user);
  EXPECT_EQ(user->FavoriteVideos->begin()->first, "v2");
  // Find gives a pointer to the stored shared pointer, hence the extra get() before the record is
  // reached.
  EXPECT_EQ(user->localImageuploads->Find("i1")->get()->imageId, std::vector<std::string>{"m1"});
  const auto& scenario = *user->Scenarios->Find("OrvoVR_farm");
  EXPECT_EQ(scenario->AppId, "OrvoVR");
  EXPECT_FLOAT_EQ(scenario->Progress, 0.5f);
  // The fixture holds the text "1" here; the reader converts it to the integer.
  EXPECT_EQ(scenario->QuestsCompleted, 1);
  EXPECT_EQ(scenario->TotalQuests, 2);
  EXPECT_TRUE(scenario->TutorialDone);
  const auto& quest = *scenario->Quests->Find("q1");
  EXPECT_TRUE(quest->Completed);
  EXPECT_EQ(quest->Milestones->at(0)->Actions->at(0)->CurrentTimes, 1);
  EXPECT_EQ(user->CompanyOrSchool, "School");
  EXPECT_EQ(user->LearningArea, "Biology");
  EXPECT_EQ(user->LocalId, "uid1");
  EXPECT_EQ(user->Country, "NL");
  EXPECT_EQ(user->Activities, (std::vector<std::string>{"k1", "k2"}));
  EXPECT_TRUE(user->NewsUpdates);
  EXPECT_EQ(user->ProfilePicture->front(), "p1");
  EXPECT_FALSE(user->BackgroundPicture);
}

// A user read from a short reply has absent containers, and Initialize makes them empty ones so
// that later code can add to them. What was read stays: the one favourite image survives, and the
// plain text member FirstName remains absent.
TEST(AccountRecords, InitializeFillsOnlyMissingContainers) {
  auto user = ReadUser(R"({"email":"e","favoriteImages":{"i":"i"}})");
  user->Initialize();
  EXPECT_TRUE(user->FavoriteVideos && user->FavoriteVideos->empty());
  EXPECT_TRUE(user->localImageuploads && user->localImageuploads->empty());
  EXPECT_TRUE(user->Scenarios && user->Scenarios->empty());
  EXPECT_TRUE(user->Activities && user->ProfilePicture && user->BackgroundPicture && user->localauthors);
  EXPECT_EQ(user->FavoriteImages->size(), 1u);
  EXPECT_EQ(user->Email, "e");
  EXPECT_FALSE(user->FirstName);
}

// The fixture has a localId but no id, so the base key and its computed twin "Id" are both written
// as null instead of being left out.
TEST(AccountRecords, WrittenUserCarriesNullIdAndScenarioBaseKeys) {
  auto user = ReadUser(kUserFixture);
  const std::string text = Json::Serialize(*user);
  std::string error;
  auto written = Json::Parse(text, error);
  ASSERT_TRUE(written) << error;
  EXPECT_TRUE((*written)["id"].is_null());
  EXPECT_TRUE((*written)["Id"].is_null());
  const auto& scenario = (*written)["scenarios"]["OrvoVR_farm"];
  // These include keys the fixture never had, such as "__meta__" and "order": writing emits the
  // base members even when they are absent.
  for (const char* key : {"id", "__meta__", "order", "Id", "Order", "appId", "quests", "tutorialDone"}) {
    EXPECT_TRUE(scenario.contains(key)) << key;
  }
  // Reading the written text and writing it again must give the same text, so the extra computed
  // keys may not disturb any member on the way back in.
  EXPECT_EQ(Json::Serialize(*ReadUser(text)), text);
}

TEST(AccountRecords, StoredFormKeepsMapOrderAndNestedRecords) {
  auto user = ReadUser(kUserFixture);
  // A new key goes to the end of the map, so the expected sequence is v2, v1, v0, which is neither
  // sorted nor reversed.
  user->FavoriteVideos->Set("v0", "v0");
  auto back = Json::FromStored<std::shared_ptr<User>>(Json::ToStored(*user));
  ASSERT_TRUE(back.value) << back.error;
  std::vector<std::string> keys;
  for (const auto& [key, value] : *(*back.value)->FavoriteVideos) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"v2", "v1", "v0"}));
  EXPECT_EQ(Json::Serialize(**back.value), Json::Serialize(*user));
}

// Follows one scenario through its quest states: no map, first entry, replacement, failed removal
// and removal. The steps build on each other, so their order matters.
TEST(AccountRecords, ScenarioQuestUpdatesAndRemovals) {
  engine::LogCapture log;
  ScenarioDatabase scenario;
  auto quest = std::make_shared<Quest>();
  quest->Id = "q1";
  scenario.UpdateQuest(quest);  // no quest map: nothing happens
  EXPECT_FALSE(scenario.Quests);

  // UpdateQuest does not create the map itself; once it exists, the same call adds the quest.
  scenario.Quests.emplace();
  scenario.UpdateQuest(quest);
  auto replacement = std::make_shared<Quest>();
  replacement->Id = "q1";
  replacement->Completed = true;
  // The quest has the same Id, q1, so it takes the place of the stored one: the size stays 1 and
  // Completed turns true.
  scenario.UpdateQuest(replacement);
  ASSERT_EQ(scenario.Quests->size(), 1u);
  EXPECT_TRUE((*scenario.Quests->Find("q1"))->Completed);

  Quest unknown;
  unknown.Id = "nope";
  // An unknown Id is reported in the log and leaves the map as it was.
  scenario.RemoveQuest(unknown);
  EXPECT_TRUE(log.Contains("Quest to remove not found"));
  EXPECT_EQ(scenario.Quests->size(), 1u);
  scenario.RemoveQuest(*replacement);
  EXPECT_TRUE(log.Contains("Quest register removed"));
  EXPECT_TRUE(scenario.Quests->empty());
}

TEST(AccountRecords, TokensExpireAfterTheirLifetime) {
  const auto ten = *orvo::DateTime::FromParts(2024, 6, 1, 10, 0, 0, 0, orvo::DateTimeKind::Utc);
  // The constructor adds the lifetime to the given time: 10:00 plus 3600 seconds is stored as
  // 11:00. The timestamp is therefore the moment of expiry, not of issue, and it survives a write
  // and read unchanged.
  Token id("id-token", 3600.0f, ten);
  RefreshToken refresh("refresh-token", 3600.0f, ten);
  EXPECT_EQ(Json::DateTimeText(id.timestamp), "2024-06-01T11:00:00Z");
  EXPECT_EQ(refresh.timestamp, id.timestamp);
  auto back = Json::Deserialize<Token>(Json::Serialize(id));
  ASSERT_TRUE(back.value);
  EXPECT_EQ(back.value->timestamp, id.timestamp);
  EXPECT_EQ(back.value->token, "id-token");
}

TEST(AccountRecords, ActivityTimeStampsDropEmptyFractions) {
  // A tick is 100 nanoseconds, so 1,230,000 ticks are 0.123 seconds and a single tick needs all
  // seven decimals. Trailing zeros are cut, and a whole second has no decimal point at all.
  struct Case {
    int64_t subsecondTicks;
    const char* text;
  } cases[] = {{0, "2024-06-01T10:00:05Z"}, {1'230'000, "2024-06-01T10:00:05.123Z"}, {1, "2024-06-01T10:00:05.0000001Z"}};
  for (const auto& c : cases) {
    const auto time = *orvo::DateTime::FromParts(2024, 6, 1, 10, 0, 5, c.subsecondTicks, orvo::DateTimeKind::Utc);
    // Platform comes before activity in this constructor. Both are strings, so swapped arguments
    // would compile; the checks on both keys below catch that.
    Activity activity("uid", "e@x", time, "OculusQuest", "Played Video: Cows", "OrvoVR", 100);
    std::string error;
    auto written = Json::Parse(Json::Serialize(activity), error);
    ASSERT_TRUE(written);
    EXPECT_EQ((*written)["timeStamp"], c.text);
    EXPECT_EQ((*written)["platform"], "OculusQuest");
    EXPECT_EQ((*written)["activity"], "Played Video: Cows");
    EXPECT_EQ((*written)["progress"], 100);
  }
  // The reply to a post carries the new entry's key under "name".
  auto posted = Json::Deserialize<ActivityResponse>(R"({"name":"-Nabc"})");
  EXPECT_EQ(posted.value->ActivityID, "-Nabc");
}

// Both replies give the lifetime as a text of seconds, which must arrive as a float that a token
// constructor can take. The sign-in reply uses camel case keys and the refresh reply snake case,
// so each needs its own key table.
TEST(AccountRecords, IdentityRepliesConvertTheirLifetimeText) {
  auto login = Json::Deserialize<LoginTokenResponse>(
      R"({"kind":"x","localId":"uid","email":"e","idToken":"i","refreshToken":"r","expiresIn":"3600","registered":true})");
  ASSERT_TRUE(login.value);
  EXPECT_EQ(login.value->LocalId, "uid");
  EXPECT_EQ(login.value->RefreshToken, "r");
  EXPECT_FLOAT_EQ(login.value->ExpiresIn, 3600.0f);
  auto refresh = Json::Deserialize<RefreshTokenResponse>(
      R"({"access_token":"a","expires_in":"3600","token_type":"Bearer","refresh_token":"r2","id_token":"i2","user_id":"u","project_id":"p"})");
  ASSERT_TRUE(refresh.value);
  EXPECT_EQ(refresh.value->IdToken, "i2");
  EXPECT_EQ(refresh.value->RefreshToken, "r2");
  EXPECT_FLOAT_EQ(refresh.value->ExpiresIn, 3600.0f);
}

}  // namespace
