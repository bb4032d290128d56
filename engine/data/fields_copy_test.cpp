/*
 * Checks Instantiate from the outside: each test builds or loads an original, copies it and
 * compares the copy's values, references, listeners and place in the scene. The fixture loads a
 * small scene with an inactive template in it. The component classes between the tests each visit
 * their fields in a different way, such as nested lists, a local or a condition, so that the
 * different ways of copying are all put to use. Several tests copy more than once or switch
 * between originals, to show that nothing is carried over from an earlier copy.
 */
#include "engine/data/fields_copy.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/ui/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/data/scene_file.h"
#include "engine/data/type_registry.h"
#include "engine/ui/event.h"
#include "engine/ui/graphic.h"
#include "testing/engine_harness.h"

namespace {

// Declares references, lists and an event. `titleAtAwake` and `closes` are left out of Fields, so
// a copy starts with them empty and zero, and what they hold later happened to that copy alone.
class Holder : public engine::Component {
 public:
  engine::Ref<engine::Text> title;
  engine::Ref<engine::SceneObject> outside;
  std::vector<engine::Ref<engine::SceneObject>> items;
  std::vector<std::int32_t> numbers;
  engine::UiEvent<> onClose;
  std::string titleAtAwake;
  int closes = 0;

  void Close() { ++closes; }
  void Fields(engine::FieldVisitor& v) override {
    v.Field("title", title);
    v.Field("outside", outside);
    v.Field("items", items);
    v.Field("numbers", numbers);
    v.Field("onClose", onClose);
    v.Operation("Close", this, &Holder::Close);
  }

 protected:
  void Awake() override { titleAtAwake = title ? title->text() : "<none>"; }
};

// Gives each test its own engine and a freshly loaded scene, so changes to the template or the
// registry do not reach the next test.
class TemplateCopy : public ::testing::Test {
 protected:
  TemplateCopy() {
    // The scene text below names the type "Holder", so it has to be known before the load.
    engine::TypeRegistry::Current().RegisterComponent<Holder>("Holder");
    std::string error;
    // Popup is active itself but sits under an inactive parent, while Hidden is inactive by its
    // own flag. The references of Holder point both inside Popup and outside it.
    bool ok = engine::SceneFile::LoadText(R"({"objects": [
      {"name": "Outside"},
      {"name": "Templates", "active": false, "children": [
        {"name": "Popup", "components": [
           {"type": "RectTransform", "fields": {"sizeDelta": [300, 200]}},
           {"type": "Holder", "fields": {"title": "Templates/Popup/Title", "outside": "Outside",
                                          "items": ["Templates/Popup/Title", "Outside"], "numbers": [1, 2],
                                          "onClose": [{"target": "Templates/Popup", "method": "Close"}]}}],
         "children": [{"name": "Title", "components": [{"type": "Text", "fields": {"text": "Hello"}}]},
                      {"name": "Hidden", "active": false}]}]},
      {"name": "Container"}]})",
                                          "t.json", harness_.scene(), error);
    EXPECT_TRUE(ok) << error;
    for (engine::SceneObject* root : harness_.scene().GetRootObjects()) roots_[root->name()] = root;
    popup_ = &roots_["Templates"]->transform().GetChild(0).sceneObject();
  }

  // Declared first and so destroyed last: the pointers below lead into its scene and own nothing.
  testing_support::EngineHarness harness_;
  std::map<std::string, engine::SceneObject*> roots_;
  engine::SceneObject* popup_ = nullptr;
};

TEST_F(TemplateCopy, ReferencesInsideFollowTheCopy) {
  auto& original = *popup_->GetComponent<Holder>();
  // If this listener travelled with the copy, the Invoke further down would fail the test. The
  // original's own event is not invoked here.
  original.onClose.AddListener([] { FAIL() << "code listeners stay with the original"; });

  Holder& copy = engine::Instantiate(original, &roots_["Container"]->transform());
  engine::SceneObject& object = copy.sceneObject();
  EXPECT_EQ(object.name(), "Popup(Clone)");
  EXPECT_EQ(object.transform().parent(), &roots_["Container"]->transform());
  // Only the flag of each object is copied, not the state it had under its old parent: Popup
  // becomes active under Container, and Hidden stays inactive.
  EXPECT_TRUE(object.activeInHierarchy());
  EXPECT_FALSE(object.transform().GetChild(1).sceneObject().activeSelf());

  engine::SceneObject& title = object.transform().GetChild(0).sceneObject();
  // Compares addresses, because the original's title says "Hello" as well and the text alone would
  // not tell the two apart.
  EXPECT_EQ(copy.title.Get(), title.GetComponent<engine::Text>());
  EXPECT_EQ(copy.title->text(), "Hello");
  EXPECT_EQ(copy.titleAtAwake, "Hello") << "the copy wakes once its values are in";
  EXPECT_EQ(copy.outside.Get(), roots_["Outside"]) << "references outside the template stay";
  ASSERT_EQ(copy.items.size(), 2u);
  // One list holds a reference to the inside and one to the outside, so each element has to be
  // mapped for itself.
  EXPECT_EQ(copy.items[0].Get(), &title);
  EXPECT_EQ(copy.items[1].Get(), roots_["Outside"]);
  EXPECT_EQ(copy.numbers, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(object.GetComponent<engine::RectTransform>()->sizeDelta(), (engine::Vector2{300, 200}));

  copy.onClose.Invoke();
  EXPECT_EQ(copy.closes, 1) << "the scene listener calls the copy's own operation";
  EXPECT_EQ(original.closes, 0);
}

// Makes two copies of one template, then changes and destroys the first, so that anything shared
// between them or with the original would show.
TEST_F(TemplateCopy, CopiesAreIndependent) {
  auto& original = *popup_->GetComponent<Holder>();
  Holder& first = engine::Instantiate(original, &roots_["Container"]->transform());
  Holder& second = engine::Instantiate(original, &roots_["Container"]->transform());
  first.title->SetText("First");
  EXPECT_EQ(second.title->text(), "Hello");
  EXPECT_EQ(original.title->text(), "Hello");
  // Takes effect at once, so the child count below drops from two to one, and the second copy's
  // listener is invoked with the first copy gone.
  engine::DestroyImmediate(first.sceneObject());
  second.onClose.Invoke();
  EXPECT_EQ(second.closes, 1);
  EXPECT_EQ(roots_["Container"]->transform().childCount(), 1);
}

// Uses a position, a turn and a scale together under a moved parent, so a world pose carried over
// from the original would give wrong numbers.
TEST_F(TemplateCopy, EachObjectOfTheCopyTakesItsOriginalsLocalPoseUnderItsNewParent) {
  engine::Transform& title = popup_->transform().GetChild(0);
  title.SetLocalPosition({1, 2, 3});
  title.SetLocalRotation(engine::Quaternion::Euler({0, 0, 90}));
  title.SetLocalScale({2, 2, 2});
  (void)title.localToWorldMatrix();  // the original's world pose is worked out before the copy
  engine::Transform& container = roots_["Container"]->transform();
  container.SetLocalPosition({10, 0, 0});
  engine::Transform& copy = engine::Instantiate(*popup_, &container).transform().GetChild(0);
  EXPECT_EQ(copy.localPosition(), title.localPosition());
  EXPECT_EQ(copy.localRotation(), title.localRotation());
  EXPECT_EQ(copy.localScale(), title.localScale());
  // Container is moved but neither turned nor scaled, so everything keeps its distances and shifts
  // by 10 along x.
  const engine::Vector3 expected = title.position() + engine::Vector3{10, 0, 0};
  EXPECT_NEAR(copy.position().x, expected.x, 1e-4f);
  // The point one unit along local x ends up two units along y from the title's position. Without
  // the turn the offset in y would be 0, and without the scale it would be 1. Container moves
  // along x alone, so y must match as it is.
  EXPECT_NEAR(copy.TransformPoint({1, 0, 0}).y, title.TransformPoint({1, 0, 0}).y, 1e-4f) << "turned and scaled";
}

TEST_F(TemplateCopy, WithoutParentTheCopyIsARootOfTheActiveScene) {
  engine::SceneObject& copy = engine::Instantiate(*popup_);
  // The original does have a parent, so null shows that the copy does not end up next to it.
  EXPECT_EQ(copy.transform().parent(), nullptr);
  EXPECT_EQ(copy.scene(), &engine::SceneManager::GetActiveScene());
}

// Records in a list, each with a list of its own, and values after them.
class Nested : public engine::Component {
 public:
  // Not a component: its own Fields makes it a record, visited inside each list element.
  struct Entry {
    std::string label;
    std::vector<std::int32_t> marks;
    engine::Ref<engine::SceneObject> where;
    void Fields(engine::FieldVisitor& v) {
      v.Field("label", label);
      v.Field("marks", marks);
      v.Field("where", where);
    }
  };
  std::vector<Entry> entries;
  // Stored as packed bits without addresses of their own, so its elements can't be handed over in
  // place like those of other lists.
  std::vector<bool> flags;
  std::string after;
  void Fields(engine::FieldVisitor& v) override {
    v.Field("entries", entries);
    v.Field("flags", flags);
    v.Field("after", after);
  }
};

TEST_F(TemplateCopy, NestedRecordsAndListsCopyWholeAndInOrder) {
  auto& object = harness_.scene().CreateObject("Lists");
  auto& original = object.AddComponent<Nested>();
  // The middle entry is empty on purpose: if its entries were counted wrongly, the marks of the
  // third would come out wrong.
  original.entries = {{"first", {1, 2, 3}, engine::Ref<engine::SceneObject>(&object)}, {"second", {}, {}}, {"third", {7}, {}}};
  original.flags = {true, false, true};
  original.after = "end";
  // Nested has not been registered by name; the typed Instantiate does it here, because the
  // original is exactly a Nested.
  Nested& copy = engine::Instantiate(original);
  ASSERT_EQ(copy.entries.size(), 3u);
  EXPECT_EQ(copy.entries[0].label, "first");
  EXPECT_EQ(copy.entries[0].marks, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(copy.entries[0].where.Get(), &copy.sceneObject()) << "a reference inside a record follows the copy";
  EXPECT_TRUE(copy.entries[1].marks.empty());
  EXPECT_EQ(copy.entries[2].marks, (std::vector<std::int32_t>{7}));
  EXPECT_EQ(copy.flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(copy.after, "end") << "the value after the lists is its own";
  EXPECT_EQ(original.entries[0].label, "first") << "the original keeps its values";
}

// The two originals differ in the number of entries, marks and flags, so whatever is kept about
// the class must not include the sizes or values of one object.
TEST_F(TemplateCopy, EachCopyTakesItsOwnTemplatesValuesWhenTemplatesOfAClassDiffer) {
  auto& objectA = harness_.scene().CreateObject("A");
  auto& a = objectA.AddComponent<Nested>();
  a.entries = {{"first", {1, 2, 3}, engine::Ref<engine::SceneObject>(&objectA)}, {"second", {}, {}}};
  a.flags = {true, false, true};
  a.after = "a";
  auto& objectB = harness_.scene().CreateObject("B");
  auto& b = objectB.AddComponent<Nested>();
  b.entries = {{"only", {4}, {}}};
  b.flags = {false};
  b.after = "b, a text too long to sit inside a string object";
  struct Case {
    Nested* original;
    std::vector<std::size_t> marks;  // of each entry
  };
  // Taken in turns and twice each, so every original is also copied after the other one. The
  // length of `marks` is the number of entries expected: two for a and one for b.
  const Case cases[] = {{&a, {3, 0}}, {&b, {1}}, {&a, {3, 0}}, {&b, {1}}};
  for (const Case& c : cases) {
    Nested& copy = engine::Instantiate(*c.original);
    SCOPED_TRACE(c.original->after);
    ASSERT_EQ(copy.entries.size(), c.marks.size());
    for (std::size_t i = 0; i < c.marks.size(); ++i) {
      EXPECT_EQ(copy.entries[i].label, c.original->entries[i].label);
      EXPECT_EQ(copy.entries[i].marks, c.original->entries[i].marks);
    }
    // b's reference is empty and must stay empty, while a's leads to its own object and must
    // follow the copy.
    EXPECT_EQ(copy.entries[0].where.Get(), c.original == &a ? &copy.sceneObject() : nullptr);
    EXPECT_EQ(copy.flags, c.original->flags);
    EXPECT_EQ(copy.after, c.original->after);
  }
}

// Hands its value over through a local: the field is not inside the object.
class Relayed : public engine::Component {
 public:
  int kept = 0;
  engine::UiEvent<> onPing;
  int pings = 0;
  void Ping() { ++pings; }
  void Fields(engine::FieldVisitor& v) override {
    // The address given to the visitor lies on the stack, so neither an offset nor a place in the
    // original can be worked out from it. A value written by the visitor reaches the object
    // through the assignment to `kept` after the visit.
    std::int32_t value = kept;
    v.Field("value", value);
    kept = value;
    v.Field("onPing", onPing);
    v.Operation("Ping", this, &Relayed::Ping);
  }
};

// Mixes a field outside the object with an event inside it, so one route can copy the event before
// another has to finish the value.
TEST_F(TemplateCopy, AValueHandedOverFromOutsideTheObjectIsCopiedAndListenersOnce) {
  engine::TypeRegistry::Current().RegisterComponent<Relayed>("Relayed");
  auto& object = harness_.scene().CreateObject("Relay");
  auto& original = object.AddComponent<Relayed>();
  original.kept = 42;
  engine::PersistentCall call;
  // The target is the original itself, so the copied call has to be led to the copy for its own
  // count to rise.
  call.target = engine::Ref<engine::Object>(&original);
  call.method = "Ping";
  std::string why;
  ASSERT_TRUE(engine::BindPersistentCall(call, engine::ValueKind::None, why)) << why;
  original.onPing.AddPersistentCall(std::move(call));
  // The second round covers anything that was kept about the class after the first copy.
  for (int round = 0; round < 2; ++round) {
    Relayed& copy = engine::Instantiate(original);
    EXPECT_EQ(copy.kept, 42) << "copy " << round;
    copy.onPing.Invoke();
    // Two pings would mean that the listener was added both by place and from the tape, which
    // `listenersDone` is there to prevent.
    EXPECT_EQ(copy.pings, 1) << "copy " << round << ": the scene listener is copied once";
  }
  EXPECT_EQ(original.pings, 0);
}

// Every kind of plain value, side by side and apart, with an enumeration, an asset and a reference.
class Mixed : public engine::Component {
 public:
  // One byte wide, while its value passes through an int32 on the way, so the write must not touch
  // the bytes next to it.
  enum class Mode : std::uint8_t { Off, Low, High };
  bool on = false;
  std::int32_t count = 0;
  std::int64_t big = 0;
  std::string label;
  float ratio = 0;
  double precise = 0;
  Mode mode = Mode::Off;
  engine::Color tint;
  engine::Vector2 size;
  engine::Vector3 where;
  engine::Quaternion turn;
  std::shared_ptr<std::string> asset;
  engine::Ref<engine::SceneObject> pointsAt;
  // The text between the plain values splits them into separate runs of bytes. `precise` comes
  // before `ratio` here but after it in the object, so `ratio` can't lengthen the run that
  // `precise` began.
  void Fields(engine::FieldVisitor& v) override {
    v.Field("on", on);
    v.Field("count", count);
    v.Field("big", big);
    v.Field("label", label);
    v.Field("precise", precise);  // out of the order of the members
    v.Field("ratio", ratio);
    v.Field("mode", mode);
    v.Field("tint", tint);
    v.Field("size", size);
    v.Field("where", where);
    v.Field("turn", turn);
    v.Field("asset", asset);
    v.Field("pointsAt", pointsAt);
  }
};

TEST_F(TemplateCopy, TemplatesOfOneClassCopiedInTurnsEachGiveTheirOwnValues) {
  auto& objectA = harness_.scene().CreateObject("A");
  auto& a = objectA.AddComponent<Mixed>();
  a.on = true;
  a.count = -7;
  // Needs more than 32 bits: cut down to an int32 it would become 0.
  a.big = 1LL << 40;
  a.label = "a label long enough to live outside its string object";
  a.precise = 0.125;
  a.ratio = 2.5f;
  a.mode = Mixed::Mode::High;
  a.tint = {0.1f, 0.2f, 0.3f, 0.4f};
  a.size = {3, 4};
  a.where = {5, 6, 7};
  a.turn = engine::Quaternion::Euler({0, 90, 0});
  a.asset = std::make_shared<std::string>("shared");
  a.pointsAt = engine::Ref<engine::SceneObject>(&objectA);  // inside the template
  auto& objectB = harness_.scene().CreateObject("B");
  // Most of b keeps its defaults, so values left over from copying a, such as `on` or `big`, would
  // stand out.
  auto& b = objectB.AddComponent<Mixed>();
  b.count = 9;
  b.label = "b";
  b.mode = Mixed::Mode::Low;
  b.pointsAt = engine::Ref<engine::SceneObject>(roots_["Outside"]);
  for (Mixed* original : {&a, &b, &a, &b}) {
    SCOPED_TRACE(original->label);
    Mixed& copy = engine::Instantiate(*original);
    EXPECT_EQ(copy.on, original->on);
    EXPECT_EQ(copy.count, original->count);
    EXPECT_EQ(copy.big, original->big);
    EXPECT_EQ(copy.label, original->label);
    EXPECT_EQ(copy.precise, original->precise);
    EXPECT_EQ(copy.ratio, original->ratio);
    EXPECT_EQ(copy.mode, original->mode);
    EXPECT_EQ(copy.tint, original->tint);
    EXPECT_EQ(copy.size, original->size);
    EXPECT_EQ(copy.where, original->where);
    EXPECT_EQ(copy.turn, original->turn);
    // Compares the pointers: the copy shares the asset with its original instead of getting one of
    // its own.
    EXPECT_EQ(copy.asset, original->asset);
    EXPECT_EQ(copy.pointsAt.Get(), original == &a ? &copy.sceneObject() : roots_["Outside"]);
  }
}

// Visits a field only when another has some value.
class Conditional : public engine::Component {
 public:
  bool withNote = false;
  std::string note;
  void Fields(engine::FieldVisitor& v) override {
    // Must come before the condition: a new copy starts with false, and its own visit reaches
    // `note` only because this line has just brought the original's value in.
    v.Field("withNote", withNote);
    if (withNote) v.Field("note", note);
  }
};

// Makes the record it visits on first use.
class LazyRecord : public engine::Component {
 public:
  struct Entry {
    std::string label;
    void Fields(engine::FieldVisitor& v) { v.Field("label", label); }
  };
  std::optional<Entry> entry;
  void Fields(engine::FieldVisitor& v) override {
    // A new copy has no entry until its own Fields runs. Steps replayed by offset without that
    // call would assign to a string that was never constructed.
    if (!entry) entry.emplace();
    v.Field("entry", *entry);
  }
};

// Works out a lookup from its list after every visit.
class Indexed : public engine::Component {
 public:
  std::vector<std::string> names;
  std::unordered_map<std::string, std::size_t> index;
  void Fields(engine::FieldVisitor& v) override {
    v.Field("names", names);
    // The lookup is not declared as a field, so it is right in a copy only if the copy's Fields
    // runs to its end with the new names in place.
    index.clear();
    for (std::size_t i = 0; i < names.size(); ++i) index[names[i]] = i;
  }
};

TEST_F(TemplateCopy, AClassWhoseVisitIsNotTheSameEveryTimeIsCopiedAsItsVisitGoes) {
  engine::TypeRegistry::Current().RegisterComponent<Conditional>("Conditional");
  auto& conditional = harness_.scene().CreateObject("Conditional");
  auto& withNote = conditional.AddComponent<Conditional>();
  withNote.withNote = true;
  withNote.note = "kept";
  auto& withoutNote = conditional.AddComponent<Conditional>();
  // Set although `withNote` is false, so that a copy made without regard to the condition would
  // carry this text.
  withoutNote.note = "not visited";
  auto& lazy = harness_.scene().CreateObject("Lazy").AddComponent<LazyRecord>();
  lazy.entry = LazyRecord::Entry{"made"};
  auto& indexed = harness_.scene().CreateObject("Indexed").AddComponent<Indexed>();
  indexed.names = {"x", "y"};
  // Filled by hand because no visit has run since the names were assigned, and the comparison
  // below needs the original's lookup to be complete.
  indexed.index = {{"x", 0}, {"y", 1}};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    engine::SceneObject& copy = engine::Instantiate(conditional);
    const auto notes = copy.GetComponents<Conditional>();
    ASSERT_EQ(notes.size(), 2u);
    // The copies keep the order in which the two components were added, so the first is the one
    // with the note.
    EXPECT_EQ(notes[0]->note, "kept");
    EXPECT_EQ(notes[1]->note, "") << "a field the original's values do not visit is not copied";
    LazyRecord& lazyCopy = engine::Instantiate(lazy);
    ASSERT_TRUE(lazyCopy.entry.has_value());
    EXPECT_EQ(lazyCopy.entry->label, "made");
    Indexed& indexedCopy = engine::Instantiate(indexed);
    EXPECT_EQ(indexedCopy.names, indexed.names);
    EXPECT_EQ(indexedCopy.index, indexed.index);
  }
}

// Kept out of the registry by the fixture, so each test decides when the class becomes known.
class Unlisted : public engine::Component {
 public:
  int count = 0;
  void Fields(engine::FieldVisitor& v) override { v.Field("count", count); }
};

TEST_F(TemplateCopy, AComponentOfAnUnlistedClassIsCopiedByItsOwnType) {
  auto& object = harness_.scene().CreateObject("Loose");
  object.AddComponent<engine::Text>();
  auto& original = object.AddComponent<Unlisted>();
  original.count = 7;
  // Called with the component's own type, so the class is registered on the way. The matching back
  // looks at Unlisted components alone, and the Text added first does not count.
  Unlisted& copy = engine::Instantiate(original);
  EXPECT_NE(&copy, &original);
  EXPECT_EQ(copy.count, 7);
  EXPECT_EQ(copy.sceneObject().name(), "Loose(Clone)");
}

// Needs a registry that does not know Unlisted yet, although the test above had it registered, and
// so relies on each test having a harness of its own.
TEST_F(TemplateCopy, AClassRegisteredAfterAFailedCopyIsCopiedFromThenOn) {
  auto& object = harness_.scene().CreateObject("Late");
  object.AddComponent<Unlisted>().count = 3;
  // Copies by the object instead of the component, a call that has no type to register.
  engine::SceneObject& before = engine::Instantiate(object);
  EXPECT_EQ(before.GetComponent<Unlisted>(), nullptr) << "not registered: left out, with an error";
  engine::TypeRegistry::Current().RegisterComponent<Unlisted>("Unlisted");
  // The same object is copied again, so a failure remembered from the first attempt would show up
  // here.
  engine::SceneObject& after = engine::Instantiate(object);
  ASSERT_NE(after.GetComponent<Unlisted>(), nullptr);
  EXPECT_EQ(after.GetComponent<Unlisted>()->count, 3);
}

}  // namespace
