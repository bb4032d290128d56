// Scene data and UI hit testing against plain baselines in the same run: loading a scene of 5,000
// objects and copying a 50-object template 1,000 times, each against parsing the same JSON with plain
// nlohmann-json (aim: within 3x); one frame of event-system hit testing over 2,000 widgets (aim: under 1 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "bench_support.h"
#include "engine/data/fields_copy.h"
#include "engine/input/input.h"
#include "engine/core/scene.h"
#include "engine/data/scene_file.h"
#include "engine/ui/system.h"
#include "testing/engine_harness.h"

namespace {

constexpr int kPanels = 50;
// Indexes run from 0 to 98, so the items divisible by five (0, 5 up to 95) give each panel 20
// labelled buttons.
constexpr int kItemsPerPanel = 99;  // with its panel, 100 objects per panel: 5,000 in all
// Shared by the copy benchmark and its parse baseline, so one iteration of either covers the same
// number of templates. Both benchmark names spell out the 1000 as well.
constexpr int kTemplateCopies = 1000;

// One list item: a rectangle, an image, and every fifth a label and a button wired to the panel's toggle.
std::string Item(const std::string& panel, int i) {
  // Items stack downwards 40 units apart, so item 3 sits at y = -120; the height of 36 leaves a
  // gap of 4. The components array stays open here so that a label and button can still be
  // appended.
  std::string json = R"({"name": "Item )" + std::to_string(i) + R"(", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, )" + std::to_string(-40 * i) + R"(], "sizeDelta": [300, 36]}},
      {"type": "Image", "fields": {"color": [0.2, 0.3, 0.4, 1]}})";
  if (i % 5 == 0) {
    json += R"(, {"type": "Text", "fields": {"text": "Item number )" + std::to_string(i) + R"(", "fontSize": 24}},
      {"type": "Button", "fields": {"onClick": [{"target": ")" + panel + R"(", "method": "SetIsOn", "argument": true}]}})";
  }
  // Closes the components array and then the item, with or without the extra components.
  return json + "]}";
}

// `path` has to be the panel's full path from its root object, because the toggle's graphic and
// the items' buttons refer to the panel by it. It is "Canvas/Panel 3" in the big scene, but just
// "Popup" where the panel is itself the root.
std::string Panel(const std::string& path, const std::string& name, int items) {
  std::string json = R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Toggle",
      "fields": {"graphic": ")" + path + R"("}}], "children": [)";
  // The comma goes before every item except the first, which keeps the array valid JSON for any
  // count, zero included.
  for (int i = 0; i < items; ++i) json += (i ? "," : "") + Item(path, i);
  return json + "]}";
}

std::string SceneJson() {
  std::string json = R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [)";
  for (int p = 0; p < kPanels; ++p) {
    std::string name = "Panel " + std::to_string(p);
    json += (p ? "," : "") + Panel("Canvas/" + name, name, kItemsPerPanel);
  }
  // Closes, in order, the Canvas's children, the Canvas, the objects array and the document.
  return json + "]}]}";
}

// A 50-object template (a panel and 49 items), alone in its file.
std::string TemplateJson() { return R"({"objects": [)" + Panel("Popup", "Popup", 49) + "]}"; }

// The text is built before the loop, so only parsing and freeing the document are timed.
void BM_PlainParse_Scene5000(benchmark::State& state) {
  std::string text = SceneJson();
  for (auto _ : state) {
    auto doc = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(doc);
  }
}
BENCHMARK(BM_PlainParse_Scene5000)->Unit(benchmark::kMillisecond);

void BM_LoadScene_5000Objects(benchmark::State& state) {
  testing_support::EngineHarness harness;
  std::string text = SceneJson();
  std::string error;
  for (auto _ : state) {
    if (!engine::SceneFile::LoadText(text, "bench.json", harness.scene(), error)) state.SkipWithError(error.c_str());
    // Teardown is kept out of the measured time, and it stops the objects of one load from piling
    // up under the next.
    state.PauseTiming();
    for (engine::SceneObject* root : harness.scene().GetRootObjects()) engine::DestroyImmediate(*root);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadScene_5000Objects)->Unit(benchmark::kMillisecond);

void BM_PlainParse_Template_x1000(benchmark::State& state) {
  std::string text = TemplateJson();
  for (auto _ : state) {
    // A full batch of parses per iteration, to be set against a full batch of copies.
    for (int i = 0; i < kTemplateCopies; ++i) {
      auto doc = nlohmann::json::parse(text);
      benchmark::DoNotOptimize(doc);
    }
  }
}
BENCHMARK(BM_PlainParse_Template_x1000)->Unit(benchmark::kMillisecond);

void BM_CopyTemplate_50Objects_x1000(benchmark::State& state) {
  testing_support::EngineHarness harness;
  std::string error;
  if (!engine::SceneFile::LoadText(TemplateJson(), "template.json", harness.scene(), error)) state.SkipWithError(error.c_str());
  // The template is the file's only root, so its panel is taken by index; this relies on the
  // harness scene having no earlier root.
  engine::SceneObject& original = *harness.scene().GetRootObjects()[0];
  // Holding the copies under one parent keeps them apart from the original, so the cleanup can
  // empty the container and leave the template for the next iteration.
  engine::SceneObject& container = harness.scene().CreateObject("Container");
  for (auto _ : state) {
    for (int i = 0; i < kTemplateCopies; ++i) engine::Instantiate(original, &container.transform());
    // One iteration leaves 50,000 objects behind; they are removed off the clock so that the next
    // starts with an empty container.
    state.PauseTiming();
    while (container.transform().childCount() > 0) engine::DestroyImmediate(container.transform().GetChild(0).sceneObject());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyTemplate_50Objects_x1000)->Unit(benchmark::kMillisecond);

// 2,000 buttons in a grid of 40 x 50 cells; a finger held down moves across them every frame.
void BM_HitTestFrame_2000Widgets(benchmark::State& state) {
  testing_support::EngineHarness harness;
  engine::UiSystem& ui = engine::UiSystem::Current();
  // Exactly the grid's extent: 40 columns and 50 rows at a pitch of 25.
  ui.SetScreenSize({1000, 1250});
  std::string json = R"({"objects": [{"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [)";
  for (int i = 0; i < 2000; ++i) {
    // Column and row of the cell: button 83 gets x = 3, y = 2 and so the position (75, 50).
    // Buttons are 24 wide, which leaves 1 unit between neighbours.
    int x = i % 40, y = i / 40;
    // The explicit std::string is needed because two character pointers cannot be joined with +.
    json += std::string(i ? "," : "") + R"({"name": "B)" + std::to_string(i) + R"(", "components": [{"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [)" +
            std::to_string(x * 25) + "," + std::to_string(y * 25) + R"(], "sizeDelta": [24, 24]}},
        {"type": "Image"}, {"type": "Button"}]})";
  }
  json += "]}]}";
  std::string error;
  if (!engine::SceneFile::LoadText(json, "grid.json", harness.scene(), error)) state.SkipWithError(error.c_str());
  harness.Step();
  engine::InputState& input = engine::Input::state();
  // The touch begins and is processed once before the loop, so the timed frames contain only moves
  // of a finger already down.
  input.BeginTouch(0, {5, 5});
  auto& inputSystem = harness.engine().Extension<engine::InputSystem>();
  inputSystem.PreFrame();
  ui.PreFrame();
  float x = 5;
  for (auto _ : state) {
    // Steps of 13 against a pitch of 25 bring the finger to another column about every second
    // frame. From 5 it climbs to 993, then returns to 5, so it never leaves the 1000-wide screen.
    x = x > 990 ? 5 : x + 13;
    input.MoveTouch(0, {x, 600});
    // Input is advanced before the UI, in the same order as for the initial press.
    inputSystem.PreFrame();
    ui.PreFrame();
  }
}
BENCHMARK(BM_HitTestFrame_2000Widgets)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench_support::RatioReporter& times) {
  // Benchmarks are looked up by their registered names, which are the function names, so renaming
  // a function means changing these strings too.
  times.PrintRatio("BM_LoadScene_5000Objects", "BM_PlainParse_Scene5000", "(aim: within 3x)");
  times.PrintRatio("BM_CopyTemplate_50Objects_x1000", "BM_PlainParse_Template_x1000", "(aim: within 3x)");
  // Without a time for this benchmark the line is left out. The value is printed as microseconds,
  // the unit the benchmark is registered with.
  if (const auto frame = times.Time("BM_HitTestFrame_2000Widgets")) {
    std::printf("BM_HitTestFrame_2000Widgets = %.0f us per frame (aim: under 1000 us)\n", *frame);
  }
}

}  // namespace

int main(int argc, char** argv) { return bench_support::RunWithRatios(argc, argv, PrintRatios); }
