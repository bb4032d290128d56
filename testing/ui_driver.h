#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_state.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector2.h"
#include "testing/engine_harness.h"

namespace engine {
class Canvas;
}

namespace testing_support {

// Drives the UI of a harness as a person would: everything goes through input and the event system,
// so an inactive, covered or locked widget does not react. Each gesture runs the frames it needs.
class UiDriver {
 public:
  explicit UiDriver(EngineHarness& harness, engine::Vector2 screen = {1080, 1920});

  // Loads a scene file (or scene JSON) into the harness's scene; a failure is a test failure.
  bool LoadScene(const std::filesystem::path& file);
  bool LoadSceneText(std::string_view json, std::string_view fileName = "test.scene.json");

  // An object by its path from a root of any loaded scene ("Canvas/Panel/Ok"), or null.
  engine::SceneObject* Find(std::string_view path) const;
  template <class T> T* Find(std::string_view path) const {
    engine::SceneObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  // The centre of the object's rectangle on the screen, as laid out now.
  engine::Vector2 CenterOf(std::string_view path);

  // A finger down and up at the widget's centre (or a point), one frame apart.
  void Tap(std::string_view path);
  void TapAt(engine::Vector2 point);
  // A finger pressed at `from`, moved in `steps` frames to `to`, then lifted.
  void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 5);
  void DragFrom(std::string_view path, engine::Vector2 by, int steps = 5);
  // Text typed into whatever has the focus, then a frame.
  void Type(std::string_view text);
  void PressKey(engine::KeyCode key);

  // The texts the screen shows now, in draw order (optionally of one canvas only).
  std::vector<std::string> VisibleTexts(const engine::Canvas* canvas = nullptr);
  // The same, one per line, for a failure message or a dump of the screen.
  std::string ScreenText(const engine::Canvas* canvas = nullptr);

  engine::InputState& input();
  void Frame(int frames = 1) { harness_.Step(frames); }

 private:
  EngineHarness& harness_;
};

}  // namespace testing_support
