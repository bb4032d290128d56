/*
 * Checks the order of hiding, stacking, showing and announcing in PaginatorController, using a hub
 * whose pages write to one shared journal. ShowPanel does its first half at once and the rest when
 * the harness steps a frame, so many tests look at the journal or the stack both before and after
 * a Step. Open builds a starting stack and clears the journal, leaving only the entries of the
 * action under test.
 */
#include "playback/ui_kit/paginator_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "testing/engine_harness.h"

namespace {

// A page that records what happened to it in a shared journal.
class JournalPage : public engine::Component, public Ipage {
 public:
  // Has to be set before the page is shown, as ShowPage uses it unchecked.
  std::vector<std::string>* journal = nullptr;
  bool visible = false;
  void ShowPage() override {
    visible = true;
    journal->push_back("show " + name());
  }
  // Writes nothing, so a switch leaves a single "hide all" line however many pages there are.
  void HidePage() override { visible = false; }
};

class Pages : public PaginatorController {
 public:
  std::vector<engine::Ref<JournalPage>> pages;
  std::vector<std::string>* journal = nullptr;
  void HidePages() override {
    journal->push_back("hide all");
    for (auto& p : pages) {
      // The references are weak, and tests destroy pages that stay in this list.
      if (p) p->HidePage();
    }
  }
};

class PageStackTest : public ::testing::Test {
 protected:
  PageStackTest() {
    auto& root = harness_.scene().CreateObject("Hub");
    hub_ = &root.AddComponent<Pages>();
    hub_->journal = &journal_;
    for (const char* name : {"A", "B", "C"}) {
      auto& page = root.CreateChild(name).AddComponent<JournalPage>();
      page.journal = &journal_;
      hub_->pages.emplace_back(page);
    }
    hub_->OnPageChanged.AddListener([this](Ipage* p) { journal_.push_back("changed " + Page(p)->name()); });
  }
  // The static cast holds because each page these tests open is a JournalPage.
  static JournalPage* Page(Ipage* p) { return static_cast<JournalPage*>(p); }
  JournalPage* page(int i) { return hub_->pages[static_cast<size_t>(i)].Get(); }
  // A destroyed page shows as "-".
  std::vector<std::string> Stack() const {
    std::vector<std::string> names;
    for (const PageRef& p : hub_->pageStack) names.push_back(p.IsAlive() ? Page(p.Get())->name() : "-");
    return names;
  }
  // Opens pages one frame after another and forgets what that wrote.
  void Open(std::initializer_list<int> indices) {
    for (int i : indices) {
      hub_->ShowPanel(page(i));
      // One step carries the routine past the end of the frame, so each page is stacked before the
      // next is opened.
      harness_.Step();
    }
    journal_.clear();
  }

  testing_support::EngineHarness harness_;
  std::vector<std::string> journal_;
  Pages* hub_ = nullptr;
};

TEST_F(PageStackTest, OpeningHidesAtOnceAndShowsAtTheEndOfTheFrame) {
  // Opens no page; it only starts the journal empty.
  Open({});
  // Made visible by hand, so that the hiding has something to change.
  page(1)->visible = true;
  hub_->ShowPanel(page(0));
  EXPECT_EQ(journal_, (std::vector<std::string>{"hide all"}));
  EXPECT_FALSE(page(1)->visible);
  EXPECT_TRUE(hub_->pageStack.empty()) << "the push waits for the end of the frame";
  harness_.Step();
  EXPECT_EQ(journal_, (std::vector<std::string>{"hide all", "show A", "changed A"}));
  EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
}

TEST_F(PageStackTest, ReopeningAStackedPageLeavesTheStackAlone) {
  struct Case {
    const char* what;
    std::initializer_list<int> opened;
    int reopen;
    std::vector<std::string> journal;
  };
  const Case cases[] = {
      {"the page on top", {0, 1}, 1, {"hide all", "show B", "changed B"}},
      {"a page deeper down", {0, 1}, 0, {"hide all", "show A", "changed A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so the stack of the previous case has to go.
    hub_->pageStack.clear();
    Open(c.opened);
    hub_->ShowPanel(page(c.reopen));
    harness_.Step();
    EXPECT_EQ(journal_, c.journal);
    // Reopening A shows it but does not move it: B stays on top, because Push returns when the
    // page is already stacked.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "B"}));
  }
}

TEST_F(PageStackTest, BackPopsLogsAndReopensThePageBeneath) {
  Open({0, 1});
  hub_->PageBack();
  // Looked at before the Step: the pop is immediate, while showing A waits for the end of the
  // frame.
  EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
  // Pages are engine objects, so the log line comes from ToString, with the name followed by the
  // type.
  EXPECT_TRUE(harness_.Log().Contains("B (JournalPage)")) << harness_.Log().Joined();
  EXPECT_EQ(journal_, (std::vector<std::string>{"hide all"}));
  harness_.Step();
  EXPECT_EQ(journal_, (std::vector<std::string>{"hide all", "show A", "changed A"}));
  EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
}

TEST_F(PageStackTest, BackFromADeeperReopenShowsTheBottomPageAgain) {
  // The third opening shows A while the stack stays A, B. Back then pops B, although A is the
  // visible page, and opens A once more.
  Open({0, 1, 0});
  hub_->OnBackPressed();
  harness_.Step();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(journal_, (std::vector<std::string>{"hide all", "show A", "changed A"}));
}

TEST_F(PageStackTest, BackWithOneOrNoPageShowsNothing) {
  Open({0});
  // The pop empties the stack, so ShowPanel is not called and HidePages does not run.
  hub_->PageBack();
  harness_.Step();
  EXPECT_TRUE(hub_->pageStack.empty());
  EXPECT_TRUE(page(0)->visible) << "the current page stays";
  EXPECT_TRUE(journal_.empty());

  harness_.Log().Clear();
  // Both calls must cope with an empty stack and log nothing.
  hub_->PageBack();
  hub_->Pop();
  harness_.Step();
  EXPECT_TRUE(hub_->pageStack.empty());
  EXPECT_TRUE(journal_.empty());
  EXPECT_TRUE(harness_.Log().Lines().empty()) << harness_.Log().Joined();
}

TEST_F(PageStackTest, TwoPagesOpenedInOneFrameBothShow) {
  hub_->ShowPanel(page(0));
  hub_->ShowPanel(page(1));
  harness_.Step();
  // Both hides run during the calls, before either page is shown, so neither page hides the other.
  // At the end of the frame the routines finish in the order they were started.
  EXPECT_EQ(journal_, (std::vector<std::string>{"hide all", "hide all", "show A", "changed A", "show B", "changed B"}));
  EXPECT_TRUE(page(0)->visible);
  EXPECT_TRUE(page(1)->visible);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(PageStackTest, DestroyedStackedPagesArePassedOverWithoutALogLine) {
  struct Case {
    const char* what;
    std::vector<std::string> opened;  // pages made for the case, opened in this order
    std::string destroyed;
    std::vector<std::string> stackAfterBack;
    std::vector<std::string> journal;
  };
  const Case cases[] = {
      {"the page on top", {"D", "E"}, "E", {"D"}, {"hide all", "show D", "changed D"}},
      {"the page beneath the top", {"F", "G", "H"}, "G", {"F"}, {"hide all", "show F", "changed F"}},
      {"the only page beneath", {"I", "J"}, "I", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hub_->pageStack.clear();
    std::map<std::string, JournalPage*> made;
    for (const auto& name : c.opened) {
      made[name] = &hub_->sceneObject().CreateChild(name).AddComponent<JournalPage>();
      made[name]->journal = &journal_;
      // Joining the hub's list lets HidePages reach the pages made for this case.
      hub_->pages.emplace_back(*made[name]);
    }
    for (const auto& name : c.opened) {
      hub_->ShowPanel(made[name]);
      harness_.Step();
    }
    // Destroyed on the spot, so the handle is already empty when PageBack looks at it.
    engine::DestroyImmediate(made[c.destroyed]->sceneObject());
    journal_.clear();
    harness_.Log().Clear();
    hub_->PageBack();
    harness_.Step();
    EXPECT_EQ(Stack(), c.stackAfterBack);
    EXPECT_EQ(journal_, c.journal);
    // Only the destroyed page must be absent from the log; a living top such as H is still logged
    // when popped.
    EXPECT_FALSE(harness_.Log().Contains(c.destroyed + " (JournalPage)")) << harness_.Log().Joined();
  }
}

TEST_F(PageStackTest, APageDestroyedBeforeItsSwitchEndsIsNeitherStackedNorShown) {
  hub_->ShowPanel(page(0));
  // Falls between the two halves of the switch, so the routine finds its handle dead and ends
  // before Push.
  engine::Destroy(page(0)->sceneObject());
  harness_.Step();
  EXPECT_TRUE(hub_->pageStack.empty());
  // The hiding had already happened during the call and is not undone.
  EXPECT_EQ(journal_, (std::vector<std::string>{"hide all"}));
}

}  // namespace
