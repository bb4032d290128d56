/*
 * Runs the overlay against a real video controller and media player, with the video, pictures and
 * subtitles served by a local test server. Helper functions assemble the scene as JSON text, and
 * OverlayWorld loads it after creating the services and the player it depends on. The tests then
 * tap, advance the harness time and read back opacity, active flags, label texts and log lines.
 * Many expected times follow from the overlay's defaults: a fade of 0.5 s, a hold of 4 s and
 * button binding 1 s after start.
 */
#include "playback/video_controller_ui.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/media/player.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/services/texture.h"
#include "engine/data/type_registry.h"
#include "engine/ui/canvas.h"
#include "foundation/content_downloader.h"
#include "foundation/file_controller.h"
#include "foundation/image_manager.h"
#include "foundation/internet_controller.h"
#include "playback/player_overlay_types.h"
#include "playback/ui_kit/popup_types.h"
#include "playback/video_controller.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"
#include "testing/ui_driver.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScriptedReply;

// Binary mode keeps the video bytes unchanged on platforms that translate line ends. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// Writes one RectTransform component as JSON. Rect(0, 400, 800, 60) yields the position 0, 400 and
// the size 800 by 60, each number printed with six decimals.
std::string Rect(float x, float y, float w, float h) {
  return R"({"type": "RectTransform", "fields": {"anchoredPosition": [)" + std::to_string(x) + "," + std::to_string(y) +
         R"(], "sizeDelta": [)" + std::to_string(w) + "," + std::to_string(h) + "]}}";
}

// With no method the onClick entry is left out and the button waits for the overlay's own
// Register. The label repeats the button's name, which is the text Shows looks for, and ignores
// raycasts so that a tap lands on the button.
std::string ButtonObject(const std::string& name, float x, const std::string& method = "") {
  const std::string onClick =
      method.empty() ? "" : R"(, "fields": {"onClick": [{"target": "Canvas/Overlay", "method": ")" + method + R"("}]})";
  return R"({"name": ")" + name + R"(", "components": [)" + Rect(x, -400, 150, 80) + R"(, {"type": "Image"},
    {"type": "Button")" + onClick + R"(}], "children": [{"name": "Label", "components": [)" + Rect(0, 0, 150, 40) +
         R"(, {"type": "Text", "fields": {"text": ")" + name + R"(", "raycastTarget": false}}]}]})";
}

// The overlay as a front end lays it out: the play and pause buttons bound in scene data, the others
// by the overlay itself.
std::string OverlayScene(bool withGroup, bool showControls) {
  // The component and the reference to it are dropped together, which leaves the overlay's
  // canvasGroup unset and its fade routine never started.
  const std::string group = withGroup ? R"({"type": "CanvasGroup"},)" : "";
  const std::string groupRef = withGroup ? R"("canvasGroup": "Canvas/Overlay",)" : "";
  // Pause and Play share one position, as do Mute and Unmute, because the overlay shows only one
  // of each pair at a time. The subtitle label starts with a leftover text so that a test can see
  // it being cleared.
  return R"({"objects": [
    {"name": "Events", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
     "children": [
      {"name": "Overlay", "components": [)" + Rect(0, 0, 1000, 1000) + "," + group + R"(
        {"type": "VideoControllerUI", "fields": {)" + groupRef + R"(
          "title": "Canvas/Overlay/Title", "subtitles": "Canvas/Overlay/Subtitles",
          "thumbnail": "Canvas/Overlay/Thumbnail", "progress": "Canvas/Overlay/Controls/Progress",
          "stopButton": "Canvas/Overlay/Controls/Stop", "pauseButton": "Canvas/Overlay/Controls/Pause",
          "playButton": "Canvas/Overlay/Controls/Play", "muteButton": "Canvas/Overlay/Controls/Mute",
          "unMuteButton": "Canvas/Overlay/Controls/Unmute", "bufferingFeedback": "Canvas/Overlay/Buffering",
          "controlsContainer": "Canvas/Overlay/Controls", "showControls": )" + (showControls ? "true" : "false") + R"(}}],
       "children": [
        {"name": "Title", "components": [)" + Rect(0, 400, 800, 60) + R"(, {"type": "StyledText", "fields": {"raycastTarget": false}}]},
        {"name": "Subtitles", "components": [)" + Rect(0, -300, 800, 60) + R"(, {"type": "Text", "fields": {"text": "old line", "raycastTarget": false}}]},
        {"name": "Thumbnail", "components": [)" + Rect(0, 0, 200, 200) + R"(, {"type": "Image", "fields": {"raycastTarget": false}}]},
        {"name": "Buffering", "active": false, "components": [)" + Rect(0, 100, 50, 50) + R"(, {"type": "Image", "fields": {"raycastTarget": false}}]},
        {"name": "Controls", "components": [)" + Rect(0, 0, 1000, 1000) + R"(], "children": [)" +
         ButtonObject("Stop", -400) + "," + ButtonObject("Pause", -200, "OnPauseButton") + "," +
         ButtonObject("Play", -200, "OnPlayButton") + "," + ButtonObject("Mute", 0) + "," + ButtonObject("Unmute", 0) + R"(,
          {"name": "Progress", "components": [)" + Rect(0, -300, 800, 10) + R"(,
             {"type": "ProgressBar", "fields": {"target": "Canvas/Overlay/Controls/Progress/Fill"}}],
           "children": [{"name": "Fill", "components": [)" + Rect(0, 0, 800, 10) + R"(, {"type": "Image", "fields": {"raycastTarget": false}}]}]}]}]}]}]})";
}

// The player's scene (file store, connectivity probe, media player, video controller, thumbnail cache)
// with its media on a local server, and the overlay loaded from scene data.
class OverlayWorld {
 public:
  OverlayWorld(testing_support::EngineHarness& h, bool withGroup = true, bool showControls = true)
      : harness(h), ui(h, {1000, 1000}) {
    const fs::path media = ORVO_TEST_MEDIA_DIR;
    // Everything the player and overlay load comes from these scripted paths, so the results do
    // not depend on an outside network. The 404 path serves the failed download case.
    server.Script("/probe", ScriptedReply::Text(200, "ok"));
    server.Script("/v/pattern.mp4", ScriptedReply::Text(200, ReadAll(media / "pattern.mp4")));
    server.Script("/t/thumb.png", ScriptedReply::Text(200, engine::Texture(3, 2).EncodeToPNG()));
    server.Script("/t/gone.png", ScriptedReply::Text(404, "missing"));
    auto& store = h.scene().CreateObject("store");
    store.AddComponent<KestrionCommons::Utils::ContentDownloader>();
    store.AddComponent<KestrionCommons::Utils::FileController>();
    store.AddComponent<KestrionCommons::Utils::ImageManager>();
    probe = &h.scene().CreateObject("net").AddComponent<KestrionCommons::Utils::InternetController>();
    probe->CheckTime = 0.1f;
    probe->ProbeUrl = server.Url("/probe");
    screen = &h.scene().CreateObject("Screen").AddComponent<engine::MediaPlayer>();
    // Created before the overlay is loaded, because the overlay's Start subscribes to the player's
    // events only if a player already exists.
    player = &h.scene().CreateObject("Player").AddComponent<VideoController>();
    // The scene text names component types as strings, so they are registered before it is loaded.
    RegisterPlayerOverlayTypes(engine::TypeRegistry::Current());
    RegisterPopupTypes(engine::TypeRegistry::Current());
    EXPECT_TRUE(ui.LoadSceneText(OverlayScene(withGroup, showControls)));
    // Awake has published the overlay through the static reference by now, so no lookup by path is
    // needed.
    overlay = VideoControllerUI::Instance();
    // Each test starts with the connectivity probe already online.
    EXPECT_TRUE(h.RunUntil([this] { return probe->IsOnline(); }));
  }

  // Plays the looping test video until it has moved.
  void PlayVideo() {
    player->PlayUrl(server.Url("/v/pattern.mp4"), true, false, false, "", "");
    // A failed ASSERT here leaves only this helper; the calling test carries on and records the
    // failure.
    ASSERT_TRUE(harness.RunUntil([this] { return player->GetProgress() > 0; }));
  }

  // Use only in a world built with a group, since the scene has no such component otherwise.
  float Alpha() { return ui.Find<engine::CanvasGroup>("Canvas/Overlay")->alpha; }
  bool Active(const std::string& path) { return ui.Find(path)->activeSelf(); }
  // A whole log line, not a part of one.
  bool Logged(const std::string& line) {
    const auto& lines = harness.Log().Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const engine::LogLine& l) { return l.text == line; });
  }
  // Compares whole texts. The tests count on the driver leaving out texts that are fully
  // transparent or inside an inactive container.
  bool Shows(const std::string& text) {
    const auto texts = ui.VisibleTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  // A finger on an empty spot of the screen.
  void Touch() { ui.TapAt({950, 950}); }

  testing_support::EngineHarness& harness;
  testing_support::TestHttpServer server;
  testing_support::UiDriver ui;
  // These four are not owned here; they point at components that belong to scene objects.
  KestrionCommons::Utils::InternetController* probe = nullptr;
  engine::MediaPlayer* screen = nullptr;
  VideoController* player = nullptr;
  VideoControllerUI* overlay = nullptr;
};

class PlayerOverlay : public ::testing::Test {
 protected:
  // Must be declared before world_, which takes a reference to it on construction and is destroyed
  // first.
  testing_support::EngineHarness harness_;
  OverlayWorld world_{harness_};
};

// Follows one full cycle, then interrupts a second one. Times add up from the touch: 0.55 s is
// just past the fade-in, 3.85 s is inside the hold, 4.65 s is early in the fade-out and 5.25 s is
// after it.
TEST_F(PlayerOverlay, ATouchFadesTheControlsInHoldsThemFourSecondsThenFadesThemOut) {
  world_.PlayVideo();
  harness_.AdvanceTime(1);
  EXPECT_EQ(world_.Alpha(), 0) << "no touch: the overlay stays invisible after the play start";
  EXPECT_FALSE(world_.Shows("Stop"));

  world_.Touch();
  harness_.AdvanceTime(0.55);
  EXPECT_EQ(world_.Alpha(), 1) << "faded in within 0.5 s";
  EXPECT_TRUE(world_.Shows("Stop"));
  world_.Touch();  // during the hold: not counted
  harness_.AdvanceTime(3.3);
  EXPECT_EQ(world_.Alpha(), 1) << "held for 4 s";
  harness_.AdvanceTime(0.8);
  EXPECT_LT(world_.Alpha(), 1) << "fading out after the hold";
  // This also proves that the second touch was dropped: had it counted, the controls would have
  // come back instead of reaching zero.
  harness_.AdvanceTime(0.6);
  EXPECT_EQ(world_.Alpha(), 0) << "faded out within 0.5 s";

  // A touch during a fade-out fades in again from where it was.
  world_.Touch();
  harness_.AdvanceTime(4.6);
  // About 4.8 s after the touch the fade-out has run for roughly 0.3 s of its 0.5 s, so the
  // opacity should be near 0.4. The bounds only require it to be strictly between the ends.
  const float halfway = [&] {
    harness_.AdvanceTime(0.2);
    return world_.Alpha();
  }();
  ASSERT_GT(halfway, 0);
  ASSERT_LT(halfway, 1);
  world_.Touch();
  harness_.AdvanceTime(0.1);
  // A fade that restarted from zero would be at about 0.2 after 0.1 s. Continuing from 0.4 it is
  // near 0.52, so the comparison tells the two apart.
  EXPECT_GT(world_.Alpha(), halfway);
  harness_.AdvanceTime(0.5);
  EXPECT_EQ(world_.Alpha(), 1);
}

TEST_F(PlayerOverlay, AFocusChangeRestartsTheFadeFromInvisible) {
  world_.PlayVideo();
  world_.Touch();
  harness_.AdvanceTime(0.6);
  ASSERT_EQ(world_.Alpha(), 1);
  engine::Application::SetFocus(false);
  harness_.Step();
  // The bound is not zero because the new run may already have faded for one frame; a frame of
  // 0.02 s would give 0.04.
  EXPECT_LT(world_.Alpha(), 0.1f) << "started over from invisible";
  harness_.AdvanceTime(0.6);
  EXPECT_EQ(world_.Alpha(), 1) << "the touch still counts: it fades in again";
  // Regaining focus restarts the fade just as losing it does, since the handler ignores its
  // argument.
  engine::Application::SetFocus(true);
  harness_.Step();
  EXPECT_LT(world_.Alpha(), 0.1f);
}

TEST_F(PlayerOverlay, WhilePausedTheOverlayKeepsItsOpacityAndPlayResumes) {
  world_.PlayVideo();
  world_.Touch();
  harness_.AdvanceTime(1);
  ASSERT_EQ(world_.Alpha(), 1);
  EXPECT_TRUE(world_.Active("Canvas/Overlay/Controls/Pause"));
  EXPECT_FALSE(world_.Active("Canvas/Overlay/Controls/Play"));
  world_.ui.Tap("Canvas/Overlay/Controls/Pause");
  EXPECT_FALSE(world_.player->IsPlaying);
  EXPECT_TRUE(world_.Logged("pause"));
  // Six seconds outlast the rest of the hold and a fade-out. The hold itself runs to its end, but
  // the loop then finds the video not playing and leaves the opacity alone.
  harness_.AdvanceTime(6);
  EXPECT_EQ(world_.Alpha(), 1) << "the routine waits while the video does not play";
  EXPECT_TRUE(world_.Active("Canvas/Overlay/Controls/Play"));
  EXPECT_FALSE(world_.Active("Canvas/Overlay/Controls/Pause"));

  world_.ui.Tap("Canvas/Overlay/Controls/Play");
  EXPECT_TRUE(world_.player->IsPlaying);
  EXPECT_TRUE(world_.Logged("Play"));
  // The buttons are swapped in Update, so a frame is run before they are checked.
  world_.ui.Frame();
  EXPECT_TRUE(world_.Active("Canvas/Overlay/Controls/Pause"));
}

TEST_F(PlayerOverlay, StopStopsThePlayerThenRaisesTheInstanceEventThenTheStaticOne) {
  world_.PlayVideo();
  std::vector<std::string> order;
  // Records the player's state at the moment of the call; the entry would read "event, playing" if
  // the event came before the stop.
  world_.overlay->OnGoToHomeEvent.AddListener([&] { order.push_back(world_.player->IsPlaying ? "event, playing" : "event"); });
  const auto token = VideoControllerUI::OnGoToHome.AddListener([&] { order.push_back("static"); });
  harness_.AdvanceTime(1.1);  // the overlay binds its own buttons 1 s after the scene start
  world_.ui.Tap("Canvas/Overlay/Controls/Stop");
  // The static event outlives this test, and its listener holds a reference to the local vector,
  // so it has to be removed here.
  VideoControllerUI::OnGoToHome.RemoveListener(token);
  EXPECT_EQ(order, (std::vector<std::string>{"event", "static"}));
  EXPECT_TRUE(world_.Logged("home"));
  harness_.Step(3);
  // The listener looked at the controller's flag; this checks the media player underneath it.
  EXPECT_FALSE(world_.screen->IsPlaying());
}

TEST_F(PlayerOverlay, MuteSilencesThePlayerAndANewVideoPlaysAtFullVolumeWithTheUnmuteButtonStillShown) {
  world_.PlayVideo();
  // This starting state comes from the SetMute(false) call in the overlay's Start.
  EXPECT_TRUE(world_.Active("Canvas/Overlay/Controls/Mute"));
  EXPECT_FALSE(world_.Active("Canvas/Overlay/Controls/Unmute"));
  // The mute buttons get their listeners 1 s after the start, so an earlier tap would do nothing.
  harness_.AdvanceTime(1.1);
  world_.ui.Tap("Canvas/Overlay/Controls/Mute");
  EXPECT_EQ(world_.screen->Volume(), 0);
  EXPECT_TRUE(world_.Active("Canvas/Overlay/Controls/Unmute"));
  EXPECT_FALSE(world_.Active("Canvas/Overlay/Controls/Mute"));

  // Starting a video puts the volume back to 1, while the overlay's play start handler does not
  // touch the mute buttons. They therefore still show the state of the last tap.
  world_.PlayVideo();
  EXPECT_EQ(world_.screen->Volume(), 1);
  EXPECT_TRUE(world_.Active("Canvas/Overlay/Controls/Unmute"));
  world_.ui.Tap("Canvas/Overlay/Controls/Unmute");
  EXPECT_TRUE(world_.Active("Canvas/Overlay/Controls/Mute"));
  EXPECT_EQ(world_.screen->Volume(), 1);
}

TEST_F(PlayerOverlay, ProgressFollowsPlaybackAndEachPlayStartClearsItAndTheSubtitleLine) {
  world_.PlayVideo();
  auto* fill = world_.ui.Find<engine::RectTransform>("Canvas/Overlay/Controls/Progress/Fill");
  // The scene data had put "old line" here, so an empty label shows that the play start cleared
  // it.
  EXPECT_EQ(world_.ui.Find<engine::Text>("Canvas/Overlay/Subtitles")->text(), "");
  // Waits until a tenth has played, so that the comparison below is not between two values close
  // to zero.
  ASSERT_TRUE(harness_.RunUntil([&] { return fill->localScale().x > 0.1f; }));
  // The bar was written by an earlier Update and playback may have moved since, hence the
  // tolerance of 0.05.
  EXPECT_NEAR(fill->localScale().x, world_.player->GetPercentageProgress() / 100, 0.05);
  // Raising the event by hand runs the listeners at once, with no frame in between in which Update
  // could fill the bar again.
  world_.player->OnPlayStart.Invoke();
  EXPECT_EQ(fill->localScale().x, 0);
}

TEST_F(PlayerOverlay, TheSubtitleLabelShowsTheCurrentCueAsPlainText) {
  // The single cue lasts for the first 30 seconds, and its two kinds of tags must both vanish,
  // leaving "Moo loud".
  world_.server.Script("/v/tags.srt", ScriptedReply::Text(200, "1\n00:00:00,000 --> 00:00:30,000\n"
                                                               "<i>Moo</i> <font color=\"#ff0\">loud</font>\n"));
  // The subtitle address carries a query string, so the case also covers one that does not end in
  // its file extension.
  world_.player->PlayUrl(world_.server.Url("/v/pattern.mp4"), true, false, false,
                         world_.server.Url("/v/tags.srt?token=subs"), "");
  auto* label = world_.ui.Find<engine::Text>("Canvas/Overlay/Subtitles");
  ASSERT_TRUE(harness_.RunUntil([&] { return label->text() == "Moo loud"; })) << label->text();
  // Playing again without subtitles must empty the label, and the frame that follows must not
  // bring the old cue back.
  world_.player->PlayUrl(world_.server.Url("/v/pattern.mp4"), true, false, false, "", "");
  world_.ui.Frame();
  EXPECT_EQ(label->text(), "");
}

// Raises the two events directly, so no real stall in the stream is needed. The frame at the
// beginning lets the overlay subscribe and shows that the sign starts hidden.
TEST_F(PlayerOverlay, TheBufferingSignFollowsThePlayersBufferingEvents) {
  world_.ui.Frame();
  EXPECT_FALSE(world_.Active("Canvas/Overlay/Buffering"));
  world_.player->StartedBuffering.Invoke();
  EXPECT_TRUE(world_.Active("Canvas/Overlay/Buffering"));
  world_.player->EndedBuffering.Invoke();
  EXPECT_FALSE(world_.Active("Canvas/Overlay/Buffering"));
}

TEST_F(PlayerOverlay, TheThumbnailShowsTheCachedPictureAndHidesForAnUnusableUrl) {
  auto* thumb = world_.ui.Find<engine::Image>("Canvas/Overlay/Thumbnail");
  EXPECT_FALSE(thumb->enabled()) << "switched off at creation";
  world_.overlay->SetTitle("Cows at dawn");
  EXPECT_EQ(world_.ui.Find<engine::StyledText>("Canvas/Overlay/Title")->text(), "Cows at dawn");

  world_.overlay->SetThumbnail(world_.server.Url("/t/thumb.png"));
  // The image is switched on at once, before the download has delivered a sprite.
  EXPECT_TRUE(thumb->enabled());
  ASSERT_TRUE(harness_.RunUntil([&] { return thumb->sprite != nullptr; }));
  // Kept so that the check after the failed download can compare for the very same sprite.
  const auto shown = thumb->sprite;

  world_.overlay->SetThumbnail(world_.server.Url("/t/gone.png"));
  ASSERT_TRUE(world_.server.WaitForRequests(2));
  // Waits until the failed reply has been handled; checking sooner would pass even if the error
  // changed the picture.
  ASSERT_TRUE(harness_.RunUntilRequestsAnswered());
  EXPECT_EQ(thumb->sprite, shown) << "a failed download changes nothing";
  EXPECT_TRUE(thumb->enabled());

  // The limit is a length of 3, so "ab" with its 2 is refused before the image manager is asked,
  // and the image is switched off.
  for (const std::string url : {"", "ab"}) {
    world_.overlay->SetThumbnail(url);
    EXPECT_FALSE(thumb->enabled()) << url;
  }
  EXPECT_TRUE(world_.Logged("cant get null thumb"));
}

// Builds its own world instead of using the fixture, because it needs a scene without a group and
// with showControls false.
TEST(PlayerOverlayScene, ControlsHiddenBySceneDataStayHiddenAndNoGroupMeansNoFading) {
  testing_support::EngineHarness harness;
  OverlayWorld world(harness, false, false);
  world.PlayVideo();
  world.Touch();
  harness.AdvanceTime(1);
  EXPECT_FALSE(world.Active("Canvas/Overlay/Controls"));
  EXPECT_FALSE(world.Shows("Stop"));
  // Update reads the flag each frame, so setting it is enough. With no group nothing holds the
  // opacity at zero, and the controls are visible in the next frame without a touch.
  world.overlay->showControls = true;
  world.ui.Frame();
  EXPECT_TRUE(world.Active("Canvas/Overlay/Controls"));
  EXPECT_TRUE(world.Shows("Stop"));
}

}  // namespace
