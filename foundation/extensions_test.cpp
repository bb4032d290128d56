/*
 * Tests the helpers for child nodes, activation, layout and plain values. The scene tests share a
 * fixture with an empty list node and an inactive template row, whose text and anchored position
 * let a clone be recognised. Ordinary destruction waits for the end of the frame, so these tests
 * step the harness before they count what is left. The value tests at the end need no scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/rect_transform.h"
#include "engine/data/type_registry.h"
#include "foundation/extensions_layout.h"
#include "foundation/extensions_transform.h"
#include "foundation/extensions_values.h"
#include "foundation/nullable_extensions.h"
#include "testing/engine_harness.h"

namespace {

namespace ext = KestrionCommons::Utils::Extensions;
using engine::Vector2;

// A component with one text field, which the tests read to tell which item a clone was made for.
struct Label : engine::Component {
  std::string text;
  void Fields(engine::FieldVisitor& v) override { v.Field("text", text); }
};

// Keeps the order of the callbacks, so a test can see a switch off and on again that the final
// state would hide.
struct Lifecycle : engine::Component {
  std::vector<std::string> calls;
  void OnEnable() override { calls.push_back("enable"); }
  void OnDisable() override { calls.push_back("disable"); }
};

class ExtensionsTest : public ::testing::Test {
 protected:
  ExtensionsTest() {
    engine::TypeRegistry::Current().RegisterComponent<Label>("Label");
    // The harness is a member and is built before this body runs, so its scene can already be used
    // here.
    engine::SceneObject& t = h.scene().CreateObject("Row");
    t.SetActive(false);  // a template is kept inactive; its clones are activated by whoever uses them
    auto& rect = t.AddComponent<engine::RectTransform>();
    rect.SetAnchoredPosition({3, 4});
    templateLabel = &t.AddComponent<Label>();
    templateLabel->text = "template";
  }
  testing_support::EngineHarness h;
  engine::SceneObject& list = h.scene().CreateObject("List");
  Label* templateLabel = nullptr;
};

TEST_F(ExtensionsTest, ChildrenAreSwitchedDestroyedAtTheEndOfTheFrameAndClonedWithTheirPlacement) {
  engine::SceneObject& a = list.CreateChild("a");
  engine::SceneObject& grandchild = a.CreateChild("g");
  // Switched off by hand, so the later check can show that switching on the list's children does
  // not reach this deeper level.
  grandchild.SetActive(false);
  list.CreateChild("b");
  ext::TransformExtensions::SetAllChildren(list.transform(), false);
  EXPECT_FALSE(a.activeSelf());
  ext::TransformExtensions::SetAllChildren(list.transform(), true);
  EXPECT_TRUE(a.activeSelf());
  EXPECT_FALSE(grandchild.activeSelf());  // direct children only

  Label& clone = ext::TransformExtensions::InstantiateChild(list.transform(), *templateLabel);
  EXPECT_EQ(clone.transform().parent(), &list.transform());
  EXPECT_EQ(clone.text, "template");
  EXPECT_EQ(clone.GetComponent<engine::RectTransform>()->anchoredPosition(), Vector2(3, 4));

  ext::TransformExtensions::DestroyAllChildren(list.transform());
  // The two created children and the clone still count here, since destruction has only been
  // requested.
  EXPECT_EQ(list.transform().childCount(), 3);
  h.Step();
  EXPECT_EQ(list.transform().childCount(), 0);
}

TEST_F(ExtensionsTest, RepopulateReplacesTheChildrenInItemOrder) {
  list.CreateChild("old");
  const std::vector<std::string> items{"x", "y"};
  ext::TransformExtensions::Repopulate<Label, std::string>(
      list.transform(), *templateLabel, items, [](Label& clone, const std::string& item) { clone.text = item; });
  // The old child is still present while the clones are added. Only after this step do they hold
  // positions 0 and 1.
  h.Step();
  ASSERT_EQ(list.transform().childCount(), 2);
  EXPECT_EQ(list.transform().GetChild(0).sceneObject().GetComponent<Label>()->text, "x");
  EXPECT_EQ(list.transform().GetChild(1).sceneObject().GetComponent<Label>()->text, "y");

  // The order matters to the counts: keeping the children turns 2 into 4, and then replacing them
  // leaves just the 2 new clones.
  for (const bool keep : {true, false}) {
    const int before = list.transform().childCount();
    std::vector<std::string> order;
    // This class takes the items before the template, and its callback receives the item before
    // the clone.
    KRCommonLib::TransformExtensions::Repopulate<std::string, Label>(
        list.transform(), items, *templateLabel,
        [&](const std::string& item, Label& clone) { order.push_back(item), clone.text = item; }, keep);
    h.Step();
    EXPECT_EQ(order, items);
    EXPECT_EQ(list.transform().childCount(), keep ? before + 2 : 2) << keep;
  }
}

TEST_F(ExtensionsTest, RepopulatingAddsOneClonePerFrameAndStopsWithItsNode) {
  list.CreateChild("kept");
  auto& host = h.scene().CreateObject("host").AddComponent<Label>();
  host.StartRoutine(ext::TransformExtensions::Repopulating<Label, int>(list.transform(), *templateLabel, {1, 2, 3},
                                                                      [](Label& c, const int& i) { c.text = std::to_string(i); }));
  // The routine runs to its first wait as soon as it is started, so one clone already stands
  // beside the kept child.
  EXPECT_EQ(list.transform().childCount(), 2);
  h.Step();
  EXPECT_EQ(list.transform().childCount(), 3);
  // Position 0 is the kept child and position 1 the clone for item 1, which leaves position 2 for
  // item 2.
  EXPECT_EQ(list.transform().GetChild(2).sceneObject().GetComponent<Label>()->text, "2");

  engine::SceneObject& other = h.scene().CreateObject("Other");
  auto routine = host.StartRoutine(ext::TransformExtensions::Repopulating<Label, int>(
      other.transform(), *templateLabel, {1, 2, 3}, [](Label&, const int&) {}));
  // Destroyed at once rather than at the end of the frame, so the routine finds its parent handle
  // empty when it resumes, and returns.
  engine::DestroyImmediate(other);
  h.Step(3);  // no clone is made under a destroyed node
  EXPECT_FALSE(routine.IsRunning());
}

TEST_F(ExtensionsTest, ResetStateGivesAFreshActivation) {
  engine::SceneObject& object = h.scene().CreateObject("o");
  auto& watcher = object.AddComponent<Lifecycle>();
  // Drops whatever was recorded while the component was being added, so that only the calls caused
  // by ResetState are compared.
  watcher.calls.clear();
  ext::SceneObjectExtensions::ResetState(object, true);
  // The object was active before the call, so the disable entry proves that it was really off in
  // between.
  EXPECT_EQ(watcher.calls, (std::vector<std::string>{"disable", "enable"}));
  ext::SceneObjectExtensions::ResetState(object, false);
  EXPECT_FALSE(object.activeSelf());
}

TEST_F(ExtensionsTest, EdgeDistancesAndCentringInAScrollView) {
  auto& rect = h.scene().CreateObject("r").AddComponent<engine::RectTransform>();
  // Each setter replaces one coordinate and writes the other back, so the four calls together must
  // leave none of these starting values.
  rect.SetOffsetMin({1, 2});
  rect.SetOffsetMax({3, 4});
  ext::LayoutRectExtensions::SetLeft(rect, 10);
  ext::LayoutRectExtensions::SetRight(rect, 20);
  ext::LayoutRectExtensions::SetTop(rect, 30);
  ext::LayoutRectExtensions::SetBottom(rect, 40);
  EXPECT_EQ(rect.offsetMin(), Vector2(10, 40));
  // Right and top are measured inward from the parent's far edges, hence the negative offsets.
  EXPECT_EQ(rect.offsetMax(), Vector2(-20, -30));

  auto& viewport = h.scene().CreateObject("viewport").AddComponent<engine::RectTransform>();
  viewport.SetSizeDelta({300, 100});
  auto& content = viewport.sceneObject().CreateChild("content").AddComponent<engine::RectTransform>();
  content.SetPivot({0, 1});  // as a horizontal scroll view's content has it
  content.SetSizeDelta({2000, 100});
  content.SetOffsetMin({0, -7});
  const Vector2 size = content.sizeDelta();
  auto& item = content.sceneObject().CreateChild("item").AddComponent<engine::RectTransform>();
  item.SetAnchoredPosition({500, 0});
  item.SetSizeDelta({100, 50});
  KestrionCommons::Utils::centerItemInScroll(content, item, viewport);
  // Half the viewport's 300, less the item's x of 500 and half its width of 100, is -400. The y of
  // -7 has to come through unchanged.
  EXPECT_EQ(content.offsetMin(), Vector2(150 - 500 - 50, -7));
  EXPECT_EQ(content.sizeDelta(), size);
}

// Holds a vector, so a clone that shared storage with its original would show, and compares by
// value.
struct Record {
  std::string name;
  std::vector<int> values;
  friend bool operator==(const Record&, const Record&) = default;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(Record, name, values)
};

TEST(ValueExtensions, SetCopyWalkShuffleAndCount) {
  int number = 1;
  // An equal value reports false; a different one is stored and reports true.
  EXPECT_FALSE(ext::GenericExtensions::IfDiffSet(1, number));
  EXPECT_TRUE(ext::GenericExtensions::IfDiffSet(2, number));
  EXPECT_EQ(number, 2);
  std::shared_ptr<Record> none;
  EXPECT_FALSE(ext::GenericExtensions::IfDiffSet(std::shared_ptr<Record>(), none));  // two absent values

  const Record original{"r", {1, 2}};
  Record copy = ext::GenericExtensions::Clone(original);
  copy.values.push_back(3);
  EXPECT_EQ(original.values.size(), 2u);
  EXPECT_EQ(ext::GenericExtensions::Clone(original), original);

  int array[] = {10, 20, 30};
  EXPECT_EQ(ext::ArrayExtensions::Next<int>(array, 0), 20);
  // From the last index the walk wraps round to the first element.
  EXPECT_EQ(ext::ArrayExtensions::Next<int>(array, 2), 10);
  int sum = 0;
  ext::ArrayExtensions::ForEach<int>(array, [&](int& v) { sum += v; });
  EXPECT_EQ(sum, 60);

  // n = 4, 3, 2, 1 draws 3, 1, 1, 0: element 0 is swapped with each draw in turn (dbca, bdca, dbca, dbca).
  std::vector<char> letters{'a', 'b', 'c', 'd'};
  std::vector<int> draws{3, 1, 1, 0}, bounds;
  std::size_t next = 0;
  // The callback logs the bound it is given and returns the next scripted draw, which makes the
  // shuffle repeatable.
  ext::IEnumerableExtensions::Shuffle(letters, [&](int n) { return bounds.push_back(n), draws[next++]; });
  EXPECT_EQ(bounds, (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(letters, (std::vector<char>{'d', 'b', 'c', 'a'}));

  EXPECT_EQ(ext::BoolExtensions::ToInt(true), 1);
  EXPECT_EQ(ext::BoolExtensions::ToInt(false), 0);

  std::optional<int> slot;
  int computed = 0;
  EXPECT_EQ(KRCommonLib::NullableExtensions::Cached(slot, [&] { return ++computed * 7; }), 7);
  // The slot is filled by now, so the function must not run again; a second run would have given
  // 14.
  EXPECT_EQ(KRCommonLib::NullableExtensions::Cached(slot, [&] { return ++computed * 7; }), 7);
  EXPECT_EQ(computed, 1);
}

}  // namespace
