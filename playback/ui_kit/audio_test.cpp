/*
 * Tests the button sounds and the shared sound player. ButtonSounds loads a scene from JSON text
 * and drives it with simulated pointer input, so events travel through the real components to the
 * audio sources. SoundPlayer builds one object in code and calls the manager directly. Both move
 * time forward by hand through the harness, so each expected volume or completion depends on how
 * much time a test has advanced so far.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/media/audio_source.h"
#include "engine/data/type_registry.h"
#include "engine/ui/toggle.h"
#include "playback/ui_kit/audio_button.h"
#include "playback/ui_kit/audio_commons_manager.h"
#include "playback/ui_kit/popup_types.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace {

// Makes a clip from just a name and a length in seconds, the two properties that the effect code
// reads.
std::shared_ptr<engine::AudioClip> Clip(const char* name, float seconds) {
  return std::make_shared<engine::AudioClip>(name, seconds);
}

class ButtonSounds : public ::testing::Test {
 protected:
  ButtonSounds() : ui_(harness_, {1000, 1000}) { RegisterPopupTypes(engine::TypeRegistry::Current()); }

  // A button, a toggle (hidden, and with a sound of its own when asked) and both sound managers.
  void Load(bool enableSounds, const std::string& listed = "", bool toggleHasSound = false, bool okHasSound = false) {
    // Each flag adds a component to the JSON, leading comma included, so the control already has a
    // sound before the manager's Start runs.
    const std::string toggleSound = toggleHasSound ? R"(, {"type": "AudioButtonComponent"})" : "";
    const std::string okSound = okHasSound ? R"(, {"type": "AudioButtonComponent"})" : "";
    // A fatal assertion leaves only Load, not the calling test, so the source pointers stay null
    // if the scene fails to load.
    ASSERT_TRUE(ui_.LoadSceneText(R"({"objects": [
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
       "children": [
         {"name": "Ok", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}}, {"type": "Image"}, {"type": "Button"})" + okSound + R"(]},
         {"name": "Hidden", "active": false, "children": [
           {"name": "Switch", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Toggle"})" + toggleSound + R"(]}]}]},
      {"name": "Audio", "components": [{"type": "AudioSource"}, {"type": "CommonsAudioManager"},
         {"type": "AudioButtonManager", "fields": {"HoverAudioSource": "Audio/Hover", "ClickAudioSource": "Audio/Click",
           "enableSounds": )" + (enableSounds ? "true" : "false") + R"(, "ButtonsInScene": [)" + listed + R"(]}}],
       "children": [{"name": "Hover", "components": [{"type": "AudioSource"}]}, {"name": "Click", "components": [{"type": "AudioSource"}]}]}]})"));
    hover_ = ui_.Find<engine::AudioSource>("Audio/Hover");
    click_ = ui_.Find<engine::AudioSource>("Audio/Click");
    // The scene text gives the sources no clips, so they are set here, one second long each.
    hover_->clip = Clip("hover", 1);
    click_->clip = Clip("click", 1);
    // Tests count sound components right after Load, so the manager's Start has to have run by the
    // end of this frame.
    ui_.Frame();
  }
  size_t SoundsOn(const char* path) { return ui_.Find(path)->GetComponents<AudioButtonComponent>().size(); }

  // Declared before ui_, which is constructed from it; members are built in declaration order.
  testing_support::EngineHarness harness_;
  testing_support::UiDriver ui_;
  engine::AudioSource* hover_ = nullptr;
  engine::AudioSource* click_ = nullptr;
};

TEST_F(ButtonSounds, HoverAndClickPlayWithoutRestartingASoundStillPlaying) {
  Load(true);
  const engine::Vector2 center = ui_.CenterOf("Canvas/Ok");
  ui_.input().MovePointer(center);
  ui_.Frame();
  ASSERT_TRUE(hover_->isPlaying());
  EXPECT_EQ(hover_->volume(), 1.0f);
  // These frames must add up to less than the one-second clip, or the sound would have ended and
  // the next enter would rightly start it from zero.
  ui_.Frame(20);
  const float played = hover_->time();
  // Leaves the button so that coming back raises a second enter event while the first sound is
  // still playing.
  ui_.input().MovePointer({10, 10});
  ui_.Frame();
  ui_.input().MovePointer(center);
  ui_.Frame();
  EXPECT_GT(hover_->time(), played) << "the hover sound goes on instead of starting over";

  ui_.input().PressPointer();
  ui_.Frame();
  ui_.input().ReleasePointer();
  ui_.Frame();
  ASSERT_TRUE(click_->isPlaying());
  // 0.2 is the level PlayClickAudio passes, against 1.0 for the hover sound.
  EXPECT_FLOAT_EQ(click_->volume(), 0.2f);
}

// The sound components are still added when sounds are off; the check sits in the manager's two
// play methods.
TEST_F(ButtonSounds, DisabledSoundsPlayNothing) {
  Load(false);
  ui_.Tap("Canvas/Ok");
  EXPECT_FALSE(hover_->isPlaying());
  EXPECT_FALSE(click_->isPlaying());
}

// The toggle starts with a component of its own and sits under an inactive parent, which covers
// both the check for an existing one and the search through hidden objects.
TEST_F(ButtonSounds, WithNothingListedEveryButtonAndToggleGetsOneSound) {
  Load(true, "", true, false);
  EXPECT_EQ(SoundsOn("Canvas/Ok"), 1u);
  EXPECT_EQ(SoundsOn("Canvas/Hidden/Switch"), 1u) << "hidden, and it had one already";
}

// Expects two on the listed button: the one from the scene text plus the one Start adds without
// checking.
TEST_F(ButtonSounds, ListedButtonsGetASoundEvenBesideOneAlreadyThere) {
  Load(true, R"("Canvas/Ok")", false, true);
  EXPECT_EQ(SoundsOn("Canvas/Ok"), 2u);
  EXPECT_EQ(SoundsOn("Canvas/Hidden/Switch"), 0u) << "only the listed buttons";
}

// The shared sound player on a scene built in code.
class SoundPlayer : public ::testing::Test {
 protected:
  SoundPlayer() {
    auto& object = harness_.scene().CreateObject("Audio");
    object.SetActive(false);
    // The source comes before the manager, whose Awake looks it up on the same object and keeps
    // the result.
    source_ = &object.AddComponent<engine::AudioSource>();
    manager_ = &object.AddComponent<CommonsAudioManager>();
    object.SetActive(true);
    // Sixty seconds outlasts every test here, so the music does not end by itself in the middle of
    // one.
    source_->clip = Clip("music", 60);
    source_->Play();
  }

  testing_support::EngineHarness harness_;
  engine::AudioSource* source_ = nullptr;
  CommonsAudioManager* manager_ = nullptr;
};

// With a smooth curve 3t² - 2t³, a quarter of the time gives 3 * 0.0625 - 2 * 0.015625 = 0.15625,
// so the volume should be near 0.84. The tolerance of 0.03 absorbs the frame steps.
TEST_F(SoundPlayer, FadeEasesTheVolumeAndRemovesTheClipAtZero) {
  manager_->StartRoutine(manager_->FadeOutClip(1, 0, 2));
  harness_.AdvanceTime(0.5);
  EXPECT_NEAR(source_->volume(), 1 - 0.15625f, 0.03f) << "slow at the start";
  harness_.AdvanceTime(0.5);
  EXPECT_NEAR(source_->volume(), 0.5f, 0.03f);
  // Now 1.9 of 2 seconds have passed: the volume is almost 0, but the clip must stay until the
  // fade has really ended.
  harness_.AdvanceTime(0.9);
  EXPECT_NEAR(source_->volume(), 0.0f, 0.03f) << "slow at the end";
  ASSERT_TRUE(source_->clip);
  // Passes the 2-second mark. The volume is compared exactly this time, because the routine
  // finishes by setting the end value itself.
  harness_.AdvanceTime(0.2);
  EXPECT_EQ(source_->volume(), 0.0f);
  EXPECT_FALSE(source_->clip);
}

TEST_F(SoundPlayer, FadeWithoutTimeSetsTheVolumeAtOnce) {
  // With no duration the routine never waits, so it is finished when StartRoutine returns and no
  // time has to be advanced. The start value 0.5 is never applied.
  manager_->StartRoutine(manager_->FadeOutClip(0.5f, 0.8f, 0));
  EXPECT_FLOAT_EQ(source_->volume(), 0.8f);
  EXPECT_TRUE(source_->clip) << "the clip stays when the fade does not end at 0";
}

TEST_F(SoundPlayer, EffectsPlayOnTheirOwnObjectAndGoAwayWhenDone) {
  int completed = 0;
  // The reference can still be used below because Destroy only marks the object at this point.
  StandaloneSoundFx& silent = manager_->PlayFxInNewAudioSource(nullptr, 1);
  EXPECT_EQ(&silent.transform().parent()->sceneObject(), &manager_->sceneObject());
  EXPECT_TRUE(engine::IsMarkedForDestroy(silent.sceneObject())) << "without a clip it completes at once";

  StandaloneSoundFx& ding = manager_->PlayFxInNewAudioSource(Clip("ding", 0.5f), 0.7f);
  ding.OnPlayComplete.AddListener([&] { ++completed; });
  // The plain reference must not be used once the effect is destroyed; this Ref can still be asked
  // whether it is alive.
  engine::Ref<StandaloneSoundFx> alive(ding);
  EXPECT_EQ(ding.name(), "ding");
  EXPECT_TRUE(ding.source()->isPlaying());
  EXPECT_FLOAT_EQ(ding.source()->volume(), 0.7f);
  // 0.4 seconds is short of the 0.5-second clip; the further 0.2 brings the total to 0.6 and past
  // its end.
  harness_.AdvanceTime(0.4);
  EXPECT_EQ(completed, 0);
  harness_.AdvanceTime(0.2);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(alive);
  // Zero children shows that the silent effect has gone as well as the one that played.
  EXPECT_EQ(manager_->transform().childCount(), 0);
}

TEST_F(SoundPlayer, PlayClipRemembersTheClipEvenWhenNothingPlays) {
  auto jingle = Clip("jingle", 2);
  manager_->PlayClip(jingle);
  EXPECT_EQ(source_->clip, jingle);
  EXPECT_EQ(source_->volume(), 1.0f);
  EXPECT_EQ(manager_->currentPlaying, jingle);

  // Without a source the two-argument PlayClip returns early, but the one-argument overload still
  // records the clip.
  manager_->audioSource.Reset();
  auto other = Clip("other", 2);
  manager_->PlayClip(other);
  EXPECT_EQ(source_->clip, jingle) << "no source, nothing played";
  EXPECT_EQ(manager_->currentPlaying, other);
}

TEST_F(SoundPlayer, MissingSourcesAndClipsPlayNothing) {
  manager_->PlayExternalAudioSource(nullptr, 1, true);
  // The null clip is rejected before the volume is set, so the 0.3 must not show up on the source.
  manager_->PlayClip(nullptr, 0.3f);
  EXPECT_EQ(source_->clip->name(), "music");
  EXPECT_EQ(source_->volume(), 1.0f);
  source_->Stop();
  manager_->PlayExternalAudioSource(source_, 0.4f, false);
  EXPECT_TRUE(source_->isPlaying()) << "a source that is not playing starts";
  // Moves playback away from 0, so that the check after the override can tell a restart from no
  // change.
  harness_.Step(10);
  manager_->PlayExternalAudioSource(source_, 0.9f, true);
  EXPECT_EQ(source_->time(), 0) << "overrideLast starts it over";
  EXPECT_FLOAT_EQ(source_->volume(), 0.9f);
}

// The two managers settle duplicates in opposite ways: CommonsAudioManager keeps the first and
// drops only the newcomer's component, while AudioButtonManager keeps the newest and destroys the
// older one's whole object.
TEST_F(SoundPlayer, SecondManagersFollowTheirOwnRule) {
  auto& second = harness_.scene().CreateObject("Second");
  engine::Ref<engine::SceneObject> secondObject(second);
  second.AddComponent<CommonsAudioManager>();
  EXPECT_TRUE(harness_.Log().Contains("Error: Attempt to create another instance of Second (CommonsAudioManager)"));
  // Destruction takes effect during this step, whereas the log entry above is already there when
  // AddComponent returns.
  harness_.Step();
  EXPECT_EQ(CommonsAudioManager::Instance(), manager_) << "the first sound player stays";
  EXPECT_TRUE(secondObject) << "only the component goes";
  EXPECT_EQ(second.GetComponent<CommonsAudioManager>(), nullptr);

  auto& first = harness_.scene().CreateObject("FirstButtons").AddComponent<AudioButtonManager>();
  // Taken before the newer manager exists, since `first` must not be touched after its object is
  // destroyed.
  engine::Ref<engine::SceneObject> firstObject(first.sceneObject());
  auto& newer = harness_.scene().CreateObject("NewButtons").AddComponent<AudioButtonManager>();
  EXPECT_TRUE(harness_.Log().Contains("Error: Attempt to create another instance of NewButtons (AudioButtonManager)"));
  harness_.Step();
  EXPECT_FALSE(firstObject) << "the older button-sound manager's object goes";
  EXPECT_EQ(AudioButtonManager::Instance(), &newer);
}

}  // namespace
