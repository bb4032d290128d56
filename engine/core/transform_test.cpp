/*
 * Checks the object tree behind the transforms: sibling order, lookup by path, reparenting within
 * and between scenes, and component searches up and down the tree. Each test builds its own small
 * tree under the fixture's root and compares object addresses, so it proves which object was found
 * and not just an equal name. Activity matters in several cases, since an inactive parent makes
 * its whole branch inactive and hides it from the default search.
 */
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

// Two unrelated component types, so a search for one can be shown to pass over the other.
class Marker : public Component {};
class Other : public Component {};

class TransformTest : public ::testing::Test {
 protected:
  testing_support::EngineHarness harness;
  SceneObject& root = harness.scene().CreateObject("Root");
};

TEST_F(TransformTest, ChildrenKeepOrderAndSiblingIndex) {
  SceneObject& a = root.CreateChild("a");
  SceneObject& b = root.CreateChild("b");
  SceneObject& c = root.CreateChild("c");
  EXPECT_EQ(root.transform().children(), (std::vector<SceneObject*>{&a, &b, &c}));
  c.transform().SetAsFirstSibling();
  EXPECT_EQ(root.transform().children(), (std::vector<SceneObject*>{&c, &a, &b}));
  c.transform().SetAsLastSibling();
  // The index is the place after the move: a leaves a, b, c and goes back in at 1, giving b, a, c.
  a.transform().SetSiblingIndex(1);
  EXPECT_EQ(root.transform().children(), (std::vector<SceneObject*>{&b, &a, &c}));
  EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
  EXPECT_EQ(&root.transform().GetChild(2), &c.transform());
}

TEST_F(TransformTest, FindFollowsAPathOfNames) {
  SceneObject& b = root.CreateChild("a").CreateChild("b");
  SceneObject& c = b.CreateChild("c");
  EXPECT_EQ(root.transform().Find("a/b/c"), &c.transform());
  EXPECT_EQ(root.transform().Find("a/b"), &b.transform());
  EXPECT_EQ(root.transform().Find("a/x"), nullptr);
  // Each name is matched against direct children only, and b is a grandchild of root.
  EXPECT_EQ(root.transform().Find("b"), nullptr);
}

TEST_F(TransformTest, ReparentingMovesBetweenRootsAndChildrenAndFollowsActivity) {
  SceneObject& other = harness.scene().CreateObject("Other");
  other.SetActive(false);
  SceneObject& child = root.CreateChild("child");
  child.transform().SetParent(&other.transform());
  EXPECT_EQ(child.transform().parent(), &other.transform());
  // The child was never switched off itself; it only follows its new parent, so detaching it makes
  // it active again.
  EXPECT_FALSE(child.activeInHierarchy());
  child.transform().SetParent(nullptr);
  EXPECT_TRUE(child.activeInHierarchy());
  // Root, Other and the detached child.
  EXPECT_EQ(harness.scene().rootCount(), 3);
  EXPECT_EQ(root.transform().childCount(), 0);

  Scene& second = SceneManager::CreateScene("Second");
  SceneObject& host = second.CreateObject("Host");
  child.transform().SetParent(&host.transform());
  EXPECT_EQ(child.scene(), &second);
}

TEST_F(TransformTest, AnObjectCannotBecomeItsOwnDescendant) {
  SceneObject& child = root.CreateChild("child");
  root.transform().SetParent(&child.transform());
  // The refused call leaves the tree as it was and reports through the log.
  EXPECT_EQ(root.transform().parent(), nullptr);
  EXPECT_EQ(harness.Log().Lines().back().level, LogLevel::Error);
}

TEST_F(TransformTest, ComponentSearchGoesSelfFirstThenDepthFirst) {
  SceneObject& a = root.CreateChild("a");
  SceneObject& deep = a.CreateChild("deep");
  SceneObject& b = root.CreateChild("b");
  Marker& deepMarker = deep.AddComponent<Marker>();
  Marker& bMarker = b.AddComponent<Marker>();
  // Depth first means a's whole branch comes before b, although b is nearer to root.
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &deepMarker);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{&deepMarker, &bMarker}));
  // This also hides deep, which sits below a, unless the search is told to include inactive
  // objects.
  a.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &bMarker);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &deepMarker);
  Other& top = root.AddComponent<Other>();
  EXPECT_EQ(deep.GetComponentInParent<Other>(), &top);
  EXPECT_EQ(deepMarker.GetComponent<Other>(), nullptr);
  root.AddComponent<Marker>();
  EXPECT_EQ(root.GetComponents<Marker>().size(), 1u);
  // Only root's own Other and Marker count; the search does not descend.
  EXPECT_EQ(root.GetComponents<Component>().size(), 2u);
}

}  // namespace
}  // namespace engine
