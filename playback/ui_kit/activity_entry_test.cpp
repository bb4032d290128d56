/*
 * Feeds a hand-built activity row several entries and checks the text, the date and the chosen
 * icon after each.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/data/assets_kinds.h"
#include "engine/core/scene_object.h"
#include "engine/services/texture.h"
#include "engine/ui/graphic.h"
#include "playback/ui_kit/activity_entry.h"
#include "testing/engine_harness.h"

namespace {

using KestrionCommons::Firebase::Model::Activity;

TEST(ActivityRow, ShowsTextStampAndTheIconTheTextCalls) {
  testing_support::EngineHarness harness;
  engine::SceneObject& row = harness.scene().CreateObject("Row");
  auto& entry = row.AddComponent<ActivityEntry>();
  // The references that scene data would normally supply are set by hand, so Fields plays no part
  // in this test.
  entry.activityName = engine::Ref<engine::StyledText>(row.CreateChild("Name").AddComponent<engine::StyledText>());
  entry.activityDate = engine::Ref<engine::Text>(row.CreateChild("Date").AddComponent<engine::Text>());
  entry.ActivityIcon = engine::Ref<engine::Image>(row.CreateChild("Icon").AddComponent<engine::Image>());
  // Each call makes a new sprite, so comparing pointers tells the three icons apart although their
  // pictures are alike.
  auto picture = [] { return engine::Sprite::Create(std::make_shared<engine::Texture>(1, 1)); };
  entry.DefaultIcon = picture();
  entry.LoginIcon = picture();
  entry.PlayIcon = picture();

  struct Case {
    std::string text;
    std::shared_ptr<engine::Sprite> icon;
  };
  // The second text holds both key words and shows that "Played" wins; the fourth holds them in
  // lower case only and falls back to the default.
  const Case cases[] = {
      {"Played Video: Harbour tour", entry.PlayIcon},
      {"Logged in after Played Video: x", entry.PlayIcon},
      {"Logged in to OrvoVR", entry.LoginIcon},
      {"logged in, played", entry.DefaultIcon},
      {"Downloaded a scenario", entry.DefaultIcon},
  };
  // One row serves all the cases, so each pass also has to replace what the one before it left.
  for (const Case& c : cases) {
    auto activity = std::make_shared<Activity>();
    activity->activity = c.text;
    // The 59 seconds are dropped, not rounded up to 14:08, and 5 March shows that the month comes
    // first.
    activity->timeStamp = *orvo::DateTime::FromParts(2020, 3, 5, 14, 7, 59);
    entry.SetActivity(activity);
    EXPECT_EQ(entry.activity, activity);
    EXPECT_EQ(entry.activityName->text(), c.text);
    EXPECT_EQ(entry.activityDate->text(), "03/05/2020 14:07") << c.text;
    EXPECT_EQ(entry.ActivityIcon->sprite, c.icon) << c.text;
  }
}

}  // namespace
