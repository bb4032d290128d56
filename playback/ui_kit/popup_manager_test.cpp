/*
 * Drives the popup manager through a small scene: routines are started, buttons tapped and frames
 * stepped, then object paths, visible texts and the order of events are checked. PopupWorld builds
 * the scene and records the events in a journal, into which some tests also write their own marks.
 * The Popups fixture needs only the engine harness, while ForgottenPassword adds a local backend
 * and waits for its answers. A popup is created at the end of a frame and removed with a later
 * one, so checks for either come after a call to Frame.
 */
#include "playback/ui_kit/popup_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backend/testing/user_test_fixture.h"
#include "engine/data/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/system.h"
#include "playback/ui_kit/keyboard_types.h"
#include "playback/ui_kit/popup_input_field.h"
#include "playback/ui_kit/popup_test_scene.h"
#include "playback/ui_kit/popup_types.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace {

// Empty on purpose: the Add operations return routines, and starting one takes a component. This
// one lives outside the manager's object.
class Caller : public engine::Component {};

// A copy carries its template's name plus "(Clone)" and sits directly under the container, so
// these paths find popups on screen and not the templates.
constexpr const char* kStandard = "Canvas/Popups/Standard(Clone)";
constexpr const char* kYesNo = "Canvas/Popups/YesNo(Clone)";
constexpr const char* kInput = "Canvas/Popups/Input(Clone)";

// The popup scene on a harness, a component that starts the routines as a caller would, and a
// journal of the manager's events.
class PopupWorld {
 public:
  PopupWorld(testing_support::EngineHarness& harness) : ui(harness, {1000, 1000}) {
    auto& registry = engine::TypeRegistry::Current();
    // Types come before the scene, whose text refers to components by these registered names. The
    // layers are set before loading too; the standard popup's test expects id 7, the one named
    // "UI".
    RegisterKeyboardTypes(registry);
    RegisterPopupTypes(registry);
    engine::UiSystem::Current().SetSortingLayers({{0, "Default"}, {7, "UI"}, {9, "Overlay"}});
    EXPECT_TRUE(ui.LoadSceneText(popup_test::Scene()));
    manager = PopupManager::Instance();
    caller = &harness.scene().CreateObject("Caller").AddComponent<Caller>();
    // Both listeners capture this, so a PopupWorld must stay at its address: one fixture holds it
    // as a member, the other through a pointer.
    manager->OpenPopup.AddListener([this] { journal.push_back("open"); });
    manager->ClosePopup.AddListener([this] { journal.push_back("close"); });
    // Lets the scene start, which is when the manager hides the keyboard board that the scene data
    // leaves active.
    ui.Frame();
  }

  bool ContainerShown() { return ui.Find("Canvas/Popups")->activeSelf(); }
  // Matches a whole visible text, not a part of one.
  bool Shows(const std::string& text) {
    auto texts = ui.VisibleTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  bool KeyboardShown() { return ui.Find("Canvas/Keyboard/Board")->activeSelf(); }
  // An object that exists and is not marked for removal.
  bool Exists(const char* path) {
    // Find may still return an object already marked for removal, so both that and null count as
    // gone.
    engine::SceneObject* o = ui.Find(path);
    return o && !engine::IsMarkedForDestroy(*o);
  }

  testing_support::UiDriver ui;
  PopupManager* manager = nullptr;
  engine::Component* caller = nullptr;
  std::vector<std::string> journal;
};

class Popups : public ::testing::Test {
 protected:
  testing_support::EngineHarness harness_;
  // Members are built in the order declared: the world needs the harness, and the two references
  // below need the world.
  PopupWorld world_{harness_};
  testing_support::UiDriver& ui_ = world_.ui;
  PopupManager& manager_ = *world_.manager;
};

TEST_F(Popups, StandardPopupAppearsAtTheEndOfTheFrameAndOkClosesIt) {
  EXPECT_FALSE(world_.KeyboardShown()) << "the manager hides its keyboard when the scene starts";
  world_.caller->StartRoutine(manager_.AddStandardPopup("Saved", "All done"));
  // Starting the routine runs its first part immediately, which shows the container. The copy is
  // made only at the end of the frame, so the path still finds nothing.
  EXPECT_TRUE(world_.ContainerShown()) << "at once";
  EXPECT_EQ(ui_.Find(kStandard), nullptr);
  ui_.Frame();
  ASSERT_NE(ui_.Find(kStandard), nullptr);
  EXPECT_EQ(world_.journal, (std::vector<std::string>{"open"}));
  ui_.Frame();
  for (const char* text : {"Saved", "All done", "OK"}) EXPECT_TRUE(world_.Shows(text)) << text << "\n" << ui_.ScreenText();
  EXPECT_EQ(ui_.Find<engine::Canvas>(kStandard)->sortingLayerID, 7) << "its canvas goes to the UI layer";

  ui_.Tap(std::string(kStandard) + "/Ok");
  ui_.Frame();
  EXPECT_EQ(ui_.Find(kStandard), nullptr);
  EXPECT_FALSE(world_.ContainerShown());
  EXPECT_EQ(world_.journal, (std::vector<std::string>{"open", "close"}));
}

// The container does not count its popups. Closing the yes/no popup switches the container off,
// and the standard popup, though still there, disappears from view with its parent.
TEST_F(Popups, ClosingEitherOfTwoPopupsHidesTheOtherWithTheContainer) {
  world_.caller->StartRoutine(manager_.AddStandardPopup("First", ""));
  world_.caller->StartRoutine(manager_.AddYesNoPopup("Second", "", {}, {}));
  ui_.Frame(2);
  EXPECT_EQ(world_.journal, (std::vector<std::string>{"open", "open"}));
  EXPECT_EQ(ui_.Find<engine::Canvas>(kYesNo)->sortingLayerID, 0) << "a yes/no popup keeps its template's layer";
  ui_.Tap(std::string(kYesNo) + "/No");
  ui_.Frame();
  EXPECT_TRUE(world_.Exists(kStandard));
  EXPECT_FALSE(world_.Exists(kYesNo));
  EXPECT_FALSE(world_.ContainerShown());
  EXPECT_FALSE(world_.Shows("First")) << ui_.ScreenText();
}

TEST_F(Popups, YesNoButtonsRunTheirActionBeforeClosing) {
  struct Case {
    const char* button;
    bool withNo;
    std::vector<std::string> journal;
  };
  const Case cases[] = {
      {"Yes", true, {"open", "yes", "close"}},
      {"No", true, {"open", "no", "close"}},
      {"No", false, {"open", "close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.withNo ? " with a no action" : " without a no action"));
    // The cases share one world, so each starts from an empty journal and must leave no yes/no
    // popup behind for the next lookup to find.
    world_.journal.clear();
    // Stays an empty function in the third case, where No must still close the popup and the
    // journal holds just "open" and "close".
    std::function<void()> no;
    if (c.withNo) no = [this] { world_.journal.push_back("no"); };
    world_.caller->StartRoutine(manager_.AddYesNoPopup("Delete?", "It goes for good", [this] { world_.journal.push_back("yes"); }, no));
    ui_.Frame(2);
    EXPECT_TRUE(world_.Shows("Yes") && world_.Shows("No") && world_.Shows("Delete?")) << ui_.ScreenText();
    ui_.Tap(std::string(kYesNo) + "/" + c.button);
    ui_.Frame();
    EXPECT_EQ(world_.journal, c.journal);
    EXPECT_EQ(ui_.Find(kYesNo), nullptr);
    EXPECT_FALSE(world_.ContainerShown());
  }
}

// The Yes action starts the second popup's routine, which finds the container shown ("shown"). The
// button then closes its own popup, which hides the container ("close"), and only at the end of
// the frame is the new popup created ("open"). Nothing shows the container again, so "Bye" exists
// unseen.
TEST_F(Popups, YesThatOpensAnotherPopupLeavesItInTheHiddenContainer) {
  world_.caller->StartRoutine(manager_.AddYesNoPopup("Leave?", "", [this] {
    world_.caller->StartRoutine(manager_.AddStandardPopup("Bye", ""));
    world_.journal.push_back(world_.ContainerShown() ? "shown" : "hidden");
  }, {}));
  ui_.Frame(2);
  ui_.Tap(std::string(kYesNo) + "/Yes");
  ui_.Frame();
  EXPECT_EQ(world_.journal, (std::vector<std::string>{"open", "shown", "close", "open"}));
  EXPECT_TRUE(world_.Exists(kStandard));
  EXPECT_FALSE(world_.ContainerShown());
  EXPECT_FALSE(world_.Shows("Bye"));
}

TEST_F(Popups, ForgottenPasswordWithAnEmptyBoxAsksForAnAddress) {
  world_.caller->StartRoutine(manager_.AddPasswordForgotPopup(""));
  ui_.Frame(2);
  for (const char* text : {"Forgot Password", "Insert email to reset password", "email", "Reset Password"}) {
    EXPECT_TRUE(world_.Shows(text)) << text << "\n" << ui_.ScreenText();
  }
  auto* popup = ui_.Find<PopupInputField>(kInput);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->InputField->Keyboard(), manager_.Keyboard.Get());
  EXPECT_EQ(popup->InputField->Input()->text(), "");

  ui_.Tap(std::string(kInput) + "/Box");
  EXPECT_TRUE(world_.KeyboardShown()) << "the box is linked to the manager's keyboard";
  ui_.Tap(std::string(kInput) + "/Reset");
  EXPECT_TRUE(world_.Shows("This field cannot be empty")) << ui_.ScreenText();
  // A request would leave a "UserController" entry in the log, so its absence shows that the empty
  // box was caught before anything was sent.
  EXPECT_FALSE(harness_.Log().Contains("UserController")) << "no request without an address";
  EXPECT_TRUE(world_.KeyboardShown());

  ui_.Tap(std::string(kInput) + "/Box");
  ui_.Type("a");
  EXPECT_FALSE(world_.Shows("This field cannot be empty")) << "typing hides the error";

  ui_.Tap(std::string(kInput) + "/Close");
  ui_.Frame();
  EXPECT_EQ(ui_.Find(kInput), nullptr);
  EXPECT_FALSE(world_.KeyboardShown());
  EXPECT_EQ(world_.journal, (std::vector<std::string>{"open", "close"}));
}

TEST_F(Popups, ASecondManagerRemovesItself) {
  auto& second = harness_.scene().CreateObject("Second");
  second.AddComponent<PopupManager>();
  // Checked before any frame runs: the second manager reports itself as soon as it is added. Its
  // object goes with the next frame, and the instance still points to the first manager.
  EXPECT_TRUE(harness_.Log().Contains("Error: Attempt to create another instance of Second (PopupManager)"))
      << harness_.Log().Joined();
  ui_.Frame();
  EXPECT_EQ(ui_.Find("Second"), nullptr);
  EXPECT_EQ(PopupManager::Instance(), &manager_);
}

// The forgotten-password request against the local identity service.
class ForgottenPassword : public user_testing::UserStateTest {
 protected:
  void SetUp() override {
    // The backend runs before the scene and the popups are built, and Settle lets the work this
    // starts finish before a test begins.
    StartBackend();
    BuildScene();
    world_ = std::make_unique<PopupWorld>(harness_);
    Settle();
  }
  // Opens the popup for `email`, presses its button and waits for the answer.
  void Request(const std::string& email) {
    world_->caller->StartRoutine(world_->manager->AddPasswordForgotPopup(email));
    world_->ui.Frame(2);
    popup_ = engine::Ref<PopupInputField>(world_->ui.Find<PopupInputField>(kInput));
    // A failed ASSERT leaves only this helper, not the test that called it, so a test that goes on
    // to use popup_ asserts it again.
    ASSERT_TRUE(popup_);
    EXPECT_EQ(popup_->InputField->Input()->text(), email) << "prefilled";
    world_->ui.Tap(std::string(kInput) + "/Reset");
    // Has to be read before Settle, which lets the answer arrive and the loader stop.
    EXPECT_TRUE(world_->ui.Find(std::string(kInput) + "/Loader")->activeSelf()) << "the loader runs while the request does";
    Settle();
    world_->ui.Frame();
  }

  std::unique_ptr<PopupWorld> world_;
  // A Ref turns false once its object is destroyed, which is how the tests tell whether the popup
  // outlived the request.
  engine::Ref<PopupInputField> popup_;
};

TEST_F(ForgottenPassword, ASentMailReplacesThePopupWithAMessage) {
  SignUp("ana@example.com", "secret-123");
  world_->journal.clear();
  Request("ana@example.com");
  EXPECT_FALSE(popup_) << "the input popup is removed";
  EXPECT_TRUE(world_->Exists(kStandard));
  EXPECT_TRUE(world_->ContainerShown());
  EXPECT_TRUE(world_->Shows("Email reset sent to") && world_->Shows("ana@example.com")) << world_->ui.ScreenText();
  // Two openings and no closing: replacing the input popup removes it without the close event, and
  // the container stays shown for the message.
  EXPECT_EQ(world_->journal, (std::vector<std::string>{"open", "open"}));
  ASSERT_EQ(backend().Outbox().size(), 1u);

  world_->ui.Tap(std::string(kStandard) + "/Ok");
  world_->ui.Frame();
  EXPECT_EQ(world_->journal, (std::vector<std::string>{"open", "open", "close"}));
  EXPECT_FALSE(world_->ContainerShown());
}

// No account is signed up here, so the backend refuses the address. The wording of the reason is
// left open; it only has to be non-empty and visible.
TEST_F(ForgottenPassword, ARefusedRequestKeepsThePopupOpenWithTheReason) {
  Request("nobody@example.com");
  ASSERT_TRUE(popup_);
  EXPECT_FALSE(world_->ui.Find(std::string(kInput) + "/Loader")->activeSelf());
  auto* error = world_->ui.Find<engine::StyledText>(std::string(kInput) + "/Box/Error");
  EXPECT_TRUE(error->sceneObject().activeInHierarchy());
  EXPECT_FALSE(error->text().empty());
  EXPECT_TRUE(world_->Shows(error->text())) << world_->ui.ScreenText();
  EXPECT_EQ(world_->journal, (std::vector<std::string>{"open"}));
}

TEST_F(ForgottenPassword, AnAnswerAfterThePopupWasClosedStillReportsTheMail) {
  SignUp("ana@example.com", "secret-123");
  world_->journal.clear();
  world_->caller->StartRoutine(world_->manager->AddPasswordForgotPopup("ana@example.com"));
  world_->ui.Frame(2);
  // A plain pointer is enough, as it is last used before the frame that removes the popup.
  auto* popup = world_->ui.Find<PopupInputField>(kInput);
  world_->ui.Tap(std::string(kInput) + "/Reset");
  popup->OnClose();  // the answer needs a round trip to the backend: it comes later
  Settle();
  world_->ui.Frame();
  EXPECT_EQ(world_->ui.Find(kInput), nullptr);
  EXPECT_TRUE(world_->Exists(kStandard)) << "the result still opens";
  EXPECT_TRUE(world_->ContainerShown());
  // The message's routine starts after the close, so it shows the container again, unlike a popup
  // started from a Yes action.
  EXPECT_EQ(world_->journal, (std::vector<std::string>{"open", "close", "open"}));
}

}  // namespace
