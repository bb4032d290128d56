/*
 * Checks which core objects remain once the front end's scenes are taken into account, first on
 * the shipped scene files and then on small scenes written to a scratch folder. Results are parsed
 * again and compared by object names and remaining components, and refused files by their exact
 * error text.
 */
#include "apps/core_objects.h"

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "testing/scratch_folder.h"

namespace orvovr::app {
namespace {

namespace fs = std::filesystem;

// Names are taken in array order, so the comparisons also pin that the core's order is kept.
std::vector<std::string> RootNames(const std::string& text) {
  std::vector<std::string> names;
  const auto scene = nlohmann::json::parse(text);
  for (const auto& object : scene["objects"]) names.push_back(object["name"]);
  return names;
}

// The scenes shipped beside the app: the phone's carries the backend and file managers, the headset's none.
TEST(CoreObjects, EachFrontEndGetsTheManagersItsScenesLack) {
  const fs::path shipped = ORVOVR_SCENES_DIR;
  const fs::path core = shipped / "Main.json";
  // These lists follow the shipped scenes: renaming a core object, or giving a front scene the
  // component types of one, changes what is expected here.
  const struct {
    const char* name;
    fs::path scene;
    std::vector<std::string> added;
  } cases[] = {
      {"phone", shipped / "phone" / "Phone.json", {"Player", "Console"}},
      {"headset", shipped / "headset" / "headset_main.scene.json",
       {"Connectivity", "Files", "Backend", "Player", "Console"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto lacking = CoreObjectsLacking(core, {c.scene}, error);
    ASSERT_TRUE(lacking) << error;
    EXPECT_EQ(RootNames(*lacking), c.added);
  }
}

TEST(CoreObjects, OnlyTheComponentsTheFrontEndLacksAreAddedWhereverItCarriesThem) {
  const testing_support::ScratchFolder folder("orvovr-core-objects");
  std::ofstream(folder.path() / "core.json") << R"({"objects": [
      {"name": "A", "components": [{"type": "Alpha"}, {"type": "Beta"}]},
      {"name": "B", "components": [{"type": "Beta"}]},
      {"name": "C", "components": [{"type": "Gamma"}]}]})";
  // Beta sits on a child object, so it is found only if children are searched. A then keeps Alpha
  // alone, B loses its one component and goes, and C stays whole.
  std::ofstream(folder.path() / "front.json") << R"({"objects": [
      {"name": "Root", "children": [{"name": "Deep", "components": [{"type": "Beta"}]}]}]})";
  std::string error;
  const auto lacking = CoreObjectsLacking(folder.path() / "core.json", {folder.path() / "front.json"}, error);
  ASSERT_TRUE(lacking) << error;
  EXPECT_EQ(RootNames(*lacking), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(nlohmann::json::parse(*lacking)["objects"][0]["components"],
            nlohmann::json::parse(R"([{"type": "Alpha"}])"));
}

TEST(CoreObjects, RefusesFilesThatAreNoScenes) {
  const testing_support::ScratchFolder folder("orvovr-core-objects");
  // The core is a valid scene, so the refusal has to come from the front file.
  std::ofstream(folder.path() / "core.json") << R"({"objects": []})";
  // Valid JSON of the wrong shape, an array instead of an object, which tests the scene check
  // rather than the parser.
  std::ofstream(folder.path() / "list.json") << R"([1, 2])";
  const struct {
    fs::path front;
    std::string error;
  } cases[] = {
      {folder.path() / "missing.json", "cannot open " + (folder.path() / "missing.json").string()},
      {folder.path() / "list.json", (folder.path() / "list.json").string() + " is not a scene file"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(CoreObjectsLacking(folder.path() / "core.json", {c.front}, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace orvovr::app
