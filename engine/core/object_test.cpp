#include "engine/core/object.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "testing/engine_harness.h"

namespace game {

class Probe : public engine::Component {};
class Named : public engine::Component {
 public:
  std::string TypeName() const override { return "CustomName"; }
};
template <class T>
class Holder : public engine::Component {};
class Base : public engine::Component {};
class Derived : public Base {};
class Mixin {
 public:
  virtual ~Mixin() = default;
  int mark = 7;
};
class Both : public engine::Component, public Mixin {};
// Numbered classes, every second one carrying the mixin after its component part.
template <int N>
class Numbered : public std::conditional_t<N % 2 == 0, Probe, Both> {};

}  // namespace game

namespace engine {
namespace {

class ObjectTest : public ::testing::Test {
 protected:
  testing_support::EngineHarness harness;
  SceneObject& object = harness.scene().CreateObject("Player");
};

TEST_F(ObjectTest, TextFormNamesObjectAndClassWithoutNamespaces) {
  auto& probe = object.AddComponent<game::Probe>();
  auto& named = object.AddComponent<game::Named>();
  auto& holder = object.AddComponent<game::Holder<game::Probe>>();
  EXPECT_EQ(probe.ToString(), "Player (Probe)");
  EXPECT_EQ(named.ToString(), "Player (CustomName)");
  EXPECT_EQ(holder.TypeName(), "Holder<game::Probe>");
  EXPECT_EQ(object.ToString(), "Player (SceneObject)");
  probe.SetName("Renamed");
  EXPECT_EQ(object.name(), "Renamed");
}

TEST_F(ObjectTest, HandlesReadEmptyOnceTheObjectIsGone) {
  auto& probe = object.AddComponent<game::Probe>();
  Ref<game::Probe> typed(probe);
  Ref<Component> base = typed;
  Ref<Object> any = base;
  Ref<game::Probe> copy = typed;
  EXPECT_TRUE(typed && base && any);
  EXPECT_EQ(base.As<game::Probe>().Get(), &probe);
  EXPECT_FALSE(base.As<game::Named>());
  EXPECT_TRUE(typed == copy);
  EXPECT_TRUE(typed == &probe);

  DestroyImmediate(probe);
  EXPECT_FALSE(typed.IsAlive());
  EXPECT_EQ(base.Get(), nullptr);
  EXPECT_FALSE(any);
  EXPECT_TRUE(typed == Ref<game::Probe>());
  copy.Reset();
  EXPECT_FALSE(copy);
}

TEST_F(ObjectTest, DeferredDestroyKeepsHandlesLiveUntilTheFrameEnds) {
  auto& probe = object.AddComponent<game::Probe>();
  Ref<game::Probe> handle(probe);
  Ref<SceneObject> owner(object);
  Destroy(object);
  EXPECT_TRUE(IsMarkedForDestroy(object));
  EXPECT_TRUE(IsMarkedForDestroy(probe));
  EXPECT_TRUE(handle);
  EXPECT_TRUE(owner);
  harness.Step();
  EXPECT_FALSE(handle);
  EXPECT_FALSE(owner);
  EXPECT_EQ(harness.scene().rootCount(), 0);
}

TEST_F(ObjectTest, DestroyingAComponentLeavesItsObject) {
  auto& probe = object.AddComponent<game::Probe>();
  auto& other = object.AddComponent<game::Named>();
  Ref<game::Named> kept(other);
  Destroy(probe);
  harness.Step();
  EXPECT_EQ(object.GetComponent<game::Probe>(), nullptr);
  EXPECT_TRUE(kept);
  EXPECT_EQ(object.components().size(), 1u);
}

// Lookups are remembered per class; asking in any order, again and again, must keep giving each
// component by every class it is, including a second base that is not a component.
TEST_F(ObjectTest, ComponentsAreFoundByEachOfTheirClassesWhateverWasAskedBefore) {
  auto& derived = object.AddComponent<game::Derived>();
  auto& both = object.AddComponent<game::Both>();
  SceneObject& plain = harness.scene().CreateObject("Plain");
  auto& base = plain.AddComponent<game::Base>();
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(object.GetComponent<game::Base>(), &derived);
    EXPECT_EQ(object.GetComponent<game::Derived>(), &derived);
    EXPECT_EQ(object.GetComponent<game::Probe>(), nullptr);
    game::Mixin* mixin = object.GetComponent<game::Mixin>();
    ASSERT_EQ(mixin, static_cast<game::Mixin*>(&both));
    EXPECT_EQ(mixin->mark, 7);
    EXPECT_EQ(object.GetComponent<game::Both>(), &both);
    EXPECT_EQ(plain.GetComponent<game::Base>(), &base);
    EXPECT_EQ(plain.GetComponent<game::Derived>(), nullptr);
    EXPECT_EQ(plain.GetComponent<game::Mixin>(), nullptr);
    EXPECT_EQ(object.GetComponents<Component>().size(), 2u);
    EXPECT_EQ(object.GetComponents<game::Base>(), (std::vector<game::Base*>{&derived}));
  }
}

// More classes than the remembered table holds: they share its slots and the last ones are cast, and
// each keeps its own answer, including where its mixin lies.
TEST_F(ObjectTest, ManyClassesOfComponentKeepTheirOwnAnswers) {
  std::vector<Component*> made;
  [&]<int... N>(std::integer_sequence<int, N...>) {
    (made.push_back(&object.AddComponent<game::Numbered<N>>()), ...);
  }(std::make_integer_sequence<int, 300>{});
  for (int round = 0; round < 2; ++round) {
    for (Component* c : made) {
      auto* both = dynamic_cast<game::Both*>(c);
      EXPECT_EQ(ComponentAs<game::Mixin>(c), both != nullptr ? static_cast<game::Mixin*>(both) : nullptr);
      EXPECT_EQ(ComponentAs<game::Both>(c), both);
      EXPECT_EQ(ComponentAs<game::Derived>(c), nullptr);
    }
  }
  EXPECT_EQ(object.GetComponents<game::Mixin>().size(), 150u);
}

TEST_F(ObjectTest, DestroyingAnObjectTakesItsChildren) {
  auto& child = object.CreateChild("Child");
  auto& grandChild = child.CreateChild("GrandChild");
  Ref<SceneObject> handle(grandChild);
  Ref<game::Probe> probe(grandChild.AddComponent<game::Probe>());
  DestroyImmediate(child);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(probe);
  EXPECT_EQ(object.transform().childCount(), 0);
}

}  // namespace
}  // namespace engine
