/*
 * Follows a view from a headset component to the test backend and back into the catalogue video.
 * Counting is asynchronous, so the tests watch the log: one line reports a counted view, another a
 * refused one. They cover both stored forms, values that cannot be counted, and two headsets
 * competing for one video.
 */
#include <string>

#include <gtest/gtest.h>

#include "backend/library/content_library.h"
#include "headset/main/orvo_player_vr_abstract.h"
#include "headset/testing/headset_world.h"

namespace {

using OrvoVRPlayer::Library::OrvoPlayerLibrary;
using OrvoVRPlayer::Main::OrvoPlayerVRAbstract;

constexpr const char* kVideos = "flamelink/environments/production/content/videos360/en-US/";

class ViewCounterTest : public headset_testing::HeadsetWorld {
 protected:
  OrvoPlayerVRAbstract& Headset(const std::string& name) {
    return harness.scene().CreateObject(name).AddComponent<OrvoPlayerVRAbstract>();
  }
  nlohmann::json StoredViews(const std::string& id) { return backend.server().ReadDatabase(std::string(kVideos) + id + "/views"); }
  std::size_t Counted() {
    std::size_t n = 0;
    // Position 0 limits rfind to the start of the line, and the comparison adds 0 or 1. The play
    // flow logs this line after copying the new count into the video, so waiting for it covers the
    // read-back too.
    for (const auto& line : harness.Log().Lines()) n += line.text.rfind("On video received views : ", 0) == 0;
    return n;
  }
  std::size_t Refused() {
    std::size_t n = 0;
    // Searched anywhere in the line, because the video's id comes before these words.
    for (const auto& line : harness.Log().Lines()) n += line.text.find("was not counted") != std::string::npos;
    return n;
  }
};

TEST_F(ViewCounterTest, APlayRaisesTheStoredCountByOneWhetherItWasTextOrNumber) {
  auto& headset = Headset("Headset");
  harness.Step();
  struct Case {
    const char* id;
    const char* before;
    const char* after;
  };
  for (const Case& c : {Case{"v1", "5", "6"}, Case{"v2", "12", "13"}}) {
    auto video = OrvoPlayerLibrary::GetVideoById(c.id);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->views.value_or(""), c.before);
    // Earlier lines stay in the log, so the wait is for one more than this number, not for any
    // line at all.
    const std::size_t counted = Counted();
    headset.Play(video, false, true, false);
    ASSERT_TRUE(harness.RunUntil([&] { return Counted() == counted + 1; })) << c.id;
    // stoi makes the expected value a JSON number, so a count written back as text would fail
    // here.
    EXPECT_EQ(StoredViews(c.id), nlohmann::json(std::stoi(c.after))) << "written as a bare number";
    EXPECT_EQ(video->views.value_or(""), c.after) << "the catalogue video shows the new count";
  }
}

TEST_F(ViewCounterTest, ACountThatIsNotAWholeNumberIsLeftAlone) {
  auto& headset = Headset("Headset");
  harness.Step();
  auto video = OrvoPlayerLibrary::GetVideoById("v1");
  // A word, a null and an empty text all make NextViewCount return nothing, so no new value is
  // written and the refusal is logged.
  for (const nlohmann::json& stored : {nlohmann::json("many"), nlohmann::json(nullptr), nlohmann::json("")}) {
    backend.server().WriteDatabase(std::string(kVideos) + "v1/views", stored);
    const std::size_t refused = Refused();
    headset.WriteVideoAttribute(video, "views");
    ASSERT_TRUE(harness.RunUntil([&] { return Refused() == refused + 1; })) << stored;
    EXPECT_EQ(StoredViews("v1"), stored);
  }
}

TEST_F(ViewCounterTest, TwoHeadsetsPlayingOneVideoFiftyTimesEachAddExactlyAHundred) {
  OrvoPlayerVRAbstract* headsets[] = {&Headset("Headset A"), &Headset("Headset B")};
  harness.Step();
  auto video = OrvoPlayerLibrary::GetVideoById("v2");
  ASSERT_EQ(StoredViews("v2"), nlohmann::json(12));
  // Each headset plays the video again as soon as its previous view was counted, so the two
  // headsets' compare-and-sets keep meeting at the backend.
  int started[2] = {0, 0};
  // How many counted views have already been answered with a new start. Several can land between
  // two checks, and the loop then starts one for each.
  std::size_t seen = 0;
  // Both headsets start before the harness runs, so two updates of the same count are under way
  // from the beginning.
  for (auto* h : headsets) {
    h->WriteVideoAttribute(video, "views");
    ++started[h == headsets[0] ? 0 : 1];
  }
  ASSERT_TRUE(harness.RunUntil(
      [&] {
        const std::size_t counted = Counted();
        for (; seen < counted; ++seen) {
          // Whichever headset's view landed plays again; the order does not matter for the sum.
          const int next = started[0] <= started[1] ? 0 : 1;
          // The headset with fewer starts goes next, up to 50 each. Once both have reached 50,
          // nothing new starts and the remaining updates just finish.
          if (started[next] < 50) {
            headsets[next]->WriteVideoAttribute(video, "views");
            ++started[next];
          } else if (started[1 - next] < 50) {
            headsets[1 - next]->WriteVideoAttribute(video, "views");
            ++started[1 - next];
          }
        }
        return counted == 100;
      },
      60));
  // Meeting another headset's write must lead to a new attempt, not to a view that is given up.
  EXPECT_EQ(Refused(), 0u);
  // 12 plus 2 times 50 is 112; an update overwritten by the other headset would leave a smaller
  // number.
  EXPECT_EQ(StoredViews("v2"), nlohmann::json(112));
}

}  // namespace
