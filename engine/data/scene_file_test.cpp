/*
 * Loads scenes from JSON text and scratch files, then checks the objects, values, references and
 * error texts that result. The Probe component has fields of many supported kinds and records what
 * it held when Awake ran and which operations listeners called on it. The fixture registers Probe
 * and sets the asset root before each test body, because a load looks up both component types and
 * assets by name. Bad input is a table of cases run through one shared test, which also checks
 * that a failed load leaves no root object and wakes no Probe.
 */
#include "engine/data/scene_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/assets.h"
#include "engine/core/scene.h"
#include "engine/data/type_registry.h"
#include "engine/ui/event.h"
#include "engine/ui/selectable.h"
#include "testing/engine_harness.h"
#include "testing/ui_driver.h"

namespace {

using engine::SceneFile;

// Shared by all Probe instances, so an Awake on an object that a failed load has already removed
// would still be counted. It outlives a test, so the fixture's constructor sets it back to zero.
int awakeCalls = 0;

// The last two data members, countAtAwake and calls, are not visited in Fields, so scene data
// cannot set them and they hold only what happened at run time.
class Probe : public engine::Component {
 public:
  // Scene data gives the mode as a number, so the order matters: 2 has to arrive as C.
  enum class Mode { A, B, C };
  // A record inside a list. It has its own Fields, so a problem in it can be placed exactly, as in
  // "entries[1].id".
  struct Entry {
    std::int32_t id = 0;
    std::string name;
    void Fields(engine::FieldVisitor& v) {
      v.Field("id", id);
      v.Field("name", name);
    }
  };

  std::int32_t count = 0;
  float speed = 1;
  double ratio = 0;
  // Needs 64 bits: the test loads 5000000000, while a 32-bit count ends at 2147483647.
  std::int64_t big = 0;
  std::string label;
  bool flag = false;
  engine::Color tint;
  engine::Vector2 size;
  Mode mode = Mode::A;
  std::vector<std::string> words;
  std::vector<Entry> entries;
  engine::Ref<engine::SceneObject> target;
  // A component reference can be given as a bare object path, which then stands for the matching
  // component on that object, or with the type after a colon.
  engine::Ref<Probe> peer;
  engine::Ref<engine::Button> button;
  std::shared_ptr<engine::TextAsset> text;
  engine::UiEvent<> onPing;
  engine::UiEvent<std::int32_t> onNumber;

  // Stays -1 until Awake runs. Afterwards it shows whether count had its value from the file by
  // then: 7 if it was set first, 0 if Awake came too early.
  std::int32_t countAtAwake = -1;
  std::vector<std::string> calls;

  void Hello() { calls.push_back("Hello"); }
  void Add(std::int32_t n) { calls.push_back("Add " + std::to_string(n)); }
  void Say(const std::string& s) { calls.push_back("Say " + s); }
  // Records tenths as a whole number to keep float formatting out of the expected text: an
  // argument of 2 gives "Scale 20".
  void Scale(float f) { calls.push_back("Scale " + std::to_string(static_cast<int>(f * 10))); }

  // The names given here are the keys a file may use under "fields"; a key that is not visited,
  // such as "cont", fails the load with "no such field".
  void Fields(engine::FieldVisitor& v) override {
    v.Field("count", count);
    v.Field("speed", speed);
    v.Field("ratio", ratio);
    v.Field("big", big);
    v.Field("label", label);
    v.Field("flag", flag);
    v.Field("tint", tint);
    v.Field("size", size);
    v.Field("mode", mode);
    v.Field("words", words);
    v.Field("entries", entries);
    v.Field("target", target);
    v.Field("peer", peer);
    v.Field("button", button);
    v.Field("text", text);
    v.Field("onPing", onPing);
    v.Field("onNumber", onNumber);
    // Operations are what a listener's "method" can name. Each is bound to this instance, so the
    // calls land in the list of the Probe that was targeted.
    v.Operation("Hello", this, &Probe::Hello);
    v.Operation("Add", this, &Probe::Add);
    v.Operation("Say", this, &Probe::Say);
    v.Operation("Scale", this, &Probe::Scale);
  }

 protected:
  void Awake() override {
    ++awakeCalls;
    countAtAwake = count;
  }
};

class SceneFileTest : public ::testing::Test {
 protected:
  // The harness member is already built when this body runs, so its data folder can be used here.
  // Probe must be registered before a test loads anything, or its name would be an unknown
  // component type.
  SceneFileTest() {
    awakeCalls = 0;
    engine::TypeRegistry::Current().RegisterComponent<Probe>("Probe");
    assets_ = harness_.dataFolder() / "assets";
    std::filesystem::create_directories(assets_ / "words");
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load asks for "words/common".
    std::ofstream(assets_ / "words" / "common.txt") << "apple pear";
    engine::Assets::Current().SetRoot(assets_);
  }

  // The file name passed here is the label that error messages start with, which the error cases
  // look for.
  bool Load(std::string_view json, std::string& error) {
    return SceneFile::LoadText(json, "menu.scene.json", harness_.scene(), error);
  }

  testing_support::EngineHarness harness_;
  std::filesystem::path assets_;
};

// Root's fields refer to Child, which is written later in the same text, so this also covers
// references that come before their target.
TEST_F(SceneFileTest, SetsValuesReferencesAndAssetsBeforeAwake) {
  std::string error;
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Root", "tag": "Player", "layer": 5, "components": [
      {"type": "Probe", "fields": {
        "count": 7, "speed": 2.5, "ratio": 0.25, "big": 5000000000, "label": "hi", "flag": true,
        "tint": "#FF000080", "size": [3, 4], "mode": 2, "words": ["a", "b"],
        "entries": [{"id": 1, "name": "one"}, {"id": 2}],
        "target": "Root/Child", "peer": "Root/Child", "button": "Root/Child:Button", "text": "words/common"}}],
     "children": [
       {"name": "Child", "active": false, "components": [{"type": "Probe"}, {"type": "Button"}]}]}]})",
                   error))
      << error;
  auto roots = harness_.scene().GetRootObjects();
  ASSERT_EQ(roots.size(), 1u);
  engine::SceneObject& root = *roots[0];
  auto* probe = root.GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(root.tag, "Player");
  EXPECT_EQ(root.layer, 5);
  EXPECT_EQ(probe->countAtAwake, 7);
  EXPECT_EQ(probe->speed, 2.5f);
  EXPECT_EQ(probe->ratio, 0.25);
  EXPECT_EQ(probe->big, 5000000000);
  EXPECT_EQ(probe->label, "hi");
  EXPECT_TRUE(probe->flag);
  // The last pair of hex digits is alpha: 80 is 128, giving about 0.502. The leading FF gives
  // exactly 1 for red.
  EXPECT_NEAR(probe->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(probe->tint.r, 1.0f);
  EXPECT_EQ(probe->size, (engine::Vector2{3, 4}));
  EXPECT_EQ(probe->mode, Probe::Mode::C);
  EXPECT_EQ(probe->words, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(probe->entries.size(), 2u);
  EXPECT_EQ(probe->entries[0].name, "one");
  // The second entry has no "name" in the file; a key left out is no error and the field keeps its
  // default.
  EXPECT_EQ(probe->entries[1].id, 2);
  engine::SceneObject& child = root.transform().GetChild(0).sceneObject();
  EXPECT_EQ(probe->target.Get(), &child);
  EXPECT_EQ(probe->peer.Get(), child.GetComponent<Probe>()) << "an object given to a component field stands for its component";
  EXPECT_EQ(probe->button.Get(), child.GetComponent<engine::Button>());
  ASSERT_TRUE(probe->text);
  // The asset name carries no extension: "words/common" is found as words/common.txt under the
  // asset root.
  EXPECT_EQ(probe->text->text(), "apple pear");
  EXPECT_FALSE(child.activeSelf());
  EXPECT_EQ(awakeCalls, 1) << "the inactive child's probe waits for its activation";
}

// A listener's target may be a component ("B:Probe") or a whole object ("B"), in which case the
// operation is looked for on the object and its components. C lists no components, so SetActive
// there belongs to the object itself.
TEST_F(SceneFileTest, ListenersCallOperationsByName) {
  std::string error;
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "fields": {
      "onPing": [{"target": "B:Probe", "method": "Hello"}, {"target": "B", "method": "Say", "argument": "x"},
                 {"target": "B", "method": "Scale", "argument": 2}, {"target": "C", "method": "SetActive", "argument": false}],
      "onNumber": [{"target": "B", "method": "Add", "dynamic": true}, {"target": "B", "method": "Add", "argument": 5}]}}]},
    {"name": "B", "components": [{"type": "Probe"}]},
    {"name": "C"}]})",
                   error))
      << error;
  auto roots = harness_.scene().GetRootObjects();
  auto* a = roots[0]->GetComponent<Probe>();
  auto* b = roots[1]->GetComponent<Probe>();
  a->onPing.Invoke();
  // The dynamic listener passes on the event's 3, while the other ignores it and uses its fixed 5.
  a->onNumber.Invoke(3);
  // Listeners run in the order the file lists them, and the whole number 2 is accepted for Scale's
  // float parameter.
  EXPECT_EQ(b->calls, (std::vector<std::string>{"Hello", "Say x", "Scale 20", "Add 3", "Add 5"}));
  EXPECT_FALSE(roots[2]->activeSelf());
  EXPECT_EQ(a->onPing.GetPersistentEventCount(), 4);

  // A destroyed target is skipped.
  engine::DestroyImmediate(*roots[1]);
  // Three of the four listeners now point at a destroyed object, and b must not be used any more.
  // The check is simply that this call returns.
  a->onPing.Invoke();
}

// The message is a fragment to be found anywhere in the error, so a case can leave out the leading
// place when that is not its point.
struct BadCase {
  const char* what;
  const char* json;
  const char* message;
};
// GoogleTest finds this through the argument's namespace when it prints a parameter, so it must
// stay beside BadCase; otherwise failures would show the struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class SceneFileErrors : public SceneFileTest, public ::testing::WithParamInterface<BadCase> {};

// The empty scene matters most where the problem comes late: in "nameless object" A is valid and
// objects[1] fails, yet A must not remain. Likewise, a valid Probe ahead of the bad component must
// not wake.
TEST_P(SceneFileErrors, FailWholeWithFileAndPlace) {
  std::string error;
  EXPECT_FALSE(Load(GetParam().json, error));
  EXPECT_NE(error.find("menu.scene.json: "), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  EXPECT_EQ(harness_.scene().rootCount(), 0) << "nothing half-loaded stays";
  EXPECT_EQ(awakeCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileErrors,
    ::testing::Values(
        BadCase{"not json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "line 2, column 16: not valid JSON"},
        BadCase{"number too large", R"({"objects": [{"name": "A", "layer": 1e999}]})", "a number is too large to read"},
        BadCase{"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Probee"}]}]})",
                "A, component 1: unknown component type \"Probee\""},
        BadCase{"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"cont": 1}}]}]})",
                "A, component 0 (Probe), field cont: no such field"},
        BadCase{"wrong value type", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "fields": {"count": "7"}}]}]}]})",
                "A/B, component 0 (Probe), field count: expected an integer, found a string"},
        BadCase{"nested wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"entries": [{"id": 1}, {"id": 1.5}]}}]}]})",
                "field entries[1].id: expected an integer, found a number"},
        BadCase{"out of range", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 3000000000}}]}]})",
                "field count: the integer is out of range"},
        BadCase{"missing path", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"target": "A/Nope"}}]}]})",
                "field target: no object \"A/Nope\" in the file"},
        BadCase{"wrong reference type", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"button": "A"}}]}]})",
                "field button: \"A\" is not a Button"},
        BadCase{"missing component", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"peer": "A:Button"}}]}]})",
                "\"A\" has no Button"},
        BadCase{"missing asset", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"text": "words/rare"}}]}]})",
                "asset \"words/rare\" (TextAsset): no file words/rare.txt"},
        BadCase{"unknown operation", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"onPing": [{"target": "A:Probe", "method": "Bye"}]}}]}]})",
                "field onPing[0]: \"A (Probe)\" has no operation \"Bye\""},
        BadCase{"argument mismatch", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"onPing": [{"target": "A", "method": "Add", "argument": "x"}]}}]}]})",
                "\"Add\" takes an int, the listener gives a string"},
        BadCase{"no event argument", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"onPing": [{"target": "A", "method": "Add", "dynamic": true}]}}]}]})",
                "the event hands no argument to \"Add\""},
        BadCase{"nameless object", R"({"objects": [{"name": "A"}, {"components": []}]})", "objects[1]: \"name\" must be a string"},
        BadCase{"abstract type", R"({"objects": [{"name": "A", "components": [{"type": "Selectable"}, {"type": "TextGraphic"}]}]})",
                "\"TextGraphic\" is an abstract type"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores here and needs unique names, so
      // "not json" becomes "not_json". Two cases that differ only in punctuation would clash.
      std::string name = info.param.what;
      // The cast is needed because std::isalnum is undefined for negative char values.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(SceneFileTest, RegisteredFileBuildsItsScene) {
  std::filesystem::path good = harness_.dataFolder() / "Menu.scene.json";
  std::filesystem::path bad = harness_.dataFolder() / "Broken.scene.json";
  std::ofstream(good) << R"({"objects": [{"name": "Panel", "components": [{"type": "Probe", "fields": {"count": 3}}]}]})";
  std::ofstream(bad) << R"({"objects": [{"name": "Panel", "components": [{"type": "Nothing"}]}]})";
  SceneFile::Register("Menu", good);
  SceneFile::Register("Broken", bad);

  engine::Scene& menu = engine::SceneManager::LoadSceneNow("Menu");
  ASSERT_EQ(menu.rootCount(), 1);
  EXPECT_EQ(menu.GetRootObjects()[0]->GetComponent<Probe>()->countAtAwake, 3);

  // LoadSceneNow hands back a scene and no error text, so a failed file can only be recognised by
  // the empty scene and the logged message.
  engine::Scene& broken = engine::SceneManager::LoadSceneNow("Broken", engine::LoadSceneMode::Additive);
  EXPECT_EQ(broken.rootCount(), 0);
  EXPECT_TRUE(harness_.Log().Contains("Broken.scene.json: Panel, component 0: unknown component type \"Nothing\""))
      << harness_.Log().Joined();
}

TEST_F(SceneFileTest, TemplateFilesBuildUnderAParent) {
  std::filesystem::path file = harness_.dataFolder() / "row.json";
  std::ofstream(file) << R"({"objects": [{"name": "Row", "components": [{"type": "Probe", "fields": {"target": "Row/Icon"}}],
                                           "children": [{"name": "Icon"}]}]})";
  // List exists in the scene but in neither version of the file, which lets the second load show
  // that paths do not search the surrounding scene.
  engine::SceneObject& list = harness_.scene().CreateObject("List");
  std::string error;
  engine::SceneObject* row = SceneFile::LoadUnder(file, list.transform(), error);
  ASSERT_NE(row, nullptr) << error;
  EXPECT_EQ(row->transform().parent(), &list.transform());
  EXPECT_EQ(row->GetComponent<Probe>()->target.Get(), &row->transform().GetChild(0).sceneObject()) << "paths start at the file's roots";

  // Opening the stream again replaces the old content, so the second load has to read the new text
  // from the same path.
  std::ofstream(file) << R"({"objects": [{"name": "Row", "components": [{"type": "Probe", "fields": {"target": "List"}}]}]})";
  EXPECT_EQ(SceneFile::LoadUnder(file, list.transform(), error), nullptr);
  EXPECT_NE(error.find("row.json: Row, component 0 (Probe), field target: no object \"List\" in the file"), std::string::npos) << error;
  // The one child is the row from the first load; the failed load must neither add to the parent
  // nor remove what was there.
  EXPECT_EQ(list.transform().childCount(), 1);
}

TEST_F(SceneFileTest, IncludesBuildSharedTemplatesInPlace) {
  std::filesystem::create_directories(assets_ / "templates");
  std::ofstream(assets_ / "templates" / "popup.scene.json")
      << R"({"objects": [{"name": "Root", "components": [{"type": "Probe", "fields": {"count": 4, "target": "Root/Title"}}],
                          "children": [{"name": "Title"}]}]})";
  // This template includes itself, so only the limit on nesting ends the load.
  std::ofstream(assets_ / "templates" / "loop.scene.json") << R"({"objects": [{"include": "templates/loop"}]})";
  std::ofstream(assets_ / "templates" / "broken.scene.json") << R"({"objects": [{"name": "X", "components": [{"type": "Probe", "fields": {"count": "x"}}]}]})";

  std::string error;
  // The include renames the template's root from "Root" to "Popup". Paths inside the template
  // still use "Root/Title", while the outer file must write "Holder/Popup/Title"; both have to
  // reach the same object.
  ASSERT_TRUE(Load(R"({"objects": [{"name": "Holder", "active": false, "children": [{"include": "templates/popup", "name": "Popup"}]},
                                    {"name": "User", "components": [{"type": "Probe", "fields": {"target": "Holder/Popup/Title"}}]}]})",
                   error))
      << error;
  auto roots = harness_.scene().GetRootObjects();
  engine::SceneObject& popup = roots[0]->transform().GetChild(0).sceneObject();
  EXPECT_EQ(popup.name(), "Popup");
  EXPECT_EQ(popup.GetComponent<Probe>()->target.Get(), &popup.transform().GetChild(0).sceneObject());
  EXPECT_EQ(roots[1]->GetComponent<Probe>()->target.Get(), &popup.transform().GetChild(0).sceneObject());
  EXPECT_EQ(awakeCalls, 1) << "the holder is inactive, so only User woke";

  // An error inside a template is reported as a chain: the place of the include in the outer file,
  // the include's name, then the inner file with its own place.
  for (auto [json, message] : {std::pair{R"({"objects": [{"name": "A", "children": [{"include": "templates/broken"}]}]})",
                                         "A, children[0]: include \"templates/broken\": broken.scene.json: X, component 0 (Probe), field count"},
                               std::pair{R"({"objects": [{"include": "templates/loop"}]})", "includes nest deeper than 8 files"},
                               std::pair{R"({"objects": [{"include": "templates/none"}]})", "include \"templates/none\": none.scene.json: cannot open"}}) {
    harness_.Log().Clear();
    // Holder and User are still in the scene from the successful load, so a failed load must leave
    // the count at 2, not at zero.
    int before = harness_.scene().rootCount();
    EXPECT_FALSE(Load(json, error));
    EXPECT_NE(error.find(message), std::string::npos) << error;
    EXPECT_EQ(harness_.scene().rootCount(), before);
  }
}

// Driver paths start at a root object's name, as in scene files, and a path that leads nowhere
// gives null.
TEST_F(SceneFileTest, DriverFindsWhatAFileBuilt) {
  testing_support::UiDriver ui(harness_);
  std::filesystem::path file = harness_.dataFolder() / "x.scene.json";
  std::ofstream(file) << R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe"}]}]}]})";
  ASSERT_TRUE(ui.LoadScene(file));
  EXPECT_NE(ui.Find<Probe>("A/B"), nullptr);
  EXPECT_EQ(ui.Find("A/C"), nullptr);
}

}  // namespace
