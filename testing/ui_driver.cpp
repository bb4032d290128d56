/*
 * Turns test gestures into touches, text and keys on the engine's input state, then steps the
 * harness so the UI can react. An object path is looked up across the loaded scenes, resolved to a
 * screen point after a fresh layout, and handed to the touch gestures. Reading back goes the other
 * way, from the UI system's list of visible texts to plain strings.
 */
#include "testing/ui_driver.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/data/scene_file.h"
#include "engine/ui/graphic.h"
#include "engine/ui/system.h"

namespace testing_support {

namespace {
constexpr int kFinger = 0;
}

UiDriver::UiDriver(EngineHarness& harness, engine::Vector2 screen) : harness_(harness) {
  engine::UiSystem::Current().SetScreenSize(screen);
}

engine::InputState& UiDriver::input() { return engine::Input::state(); }

bool UiDriver::LoadScene(const std::filesystem::path& file) {
  std::string error;
  bool ok = engine::SceneFile::Load(file, harness_.scene(), error);
  if (!ok) ADD_FAILURE() << error;
  return ok;
}

bool UiDriver::LoadSceneText(std::string_view json, std::string_view fileName) {
  std::string error;
  bool ok = engine::SceneFile::LoadText(json, fileName, harness_.scene(), error);
  if (!ok) ADD_FAILURE() << error;
  return ok;
}

// Only the first segment is compared with root names; the rest goes to the transform's own lookup,
// so "Canvas/Panel/Ok" searches "Panel/Ok" below the root "Canvas". A root that lacks the rest
// does not end the search, as a root of the same name in another scene may still have it.
engine::SceneObject* UiDriver::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (engine::Scene* scene : engine::SceneManager::AllScenes()) {
    for (engine::SceneObject* root : scene->GetRootObjects()) {
      if (root->name() != rootName) continue;
      if (slash == std::string_view::npos) return root;
      if (engine::Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->sceneObject();
    }
  }
  return nullptr;
}

engine::Vector2 UiDriver::CenterOf(std::string_view path) {
  engine::SceneObject* object = Find(path);
  if (!object) {
    // The failure is not fatal: the caller gets a default point and goes on with its gesture
    // there.
    ADD_FAILURE() << "no object " << path;
    return {};
  }
  engine::UiSystem::Current().UpdateCanvases();  // lay out what changed since the last frame
  return engine::ComputeSpaceOf(*object).Screen().center();
}

void UiDriver::Tap(std::string_view path) { TapAt(CenterOf(path)); }

void UiDriver::TapAt(engine::Vector2 point) {
  input().BeginTouch(kFinger, point);
  input().EndTouch(kFinger);
  Frame(2);
}

void UiDriver::Drag(engine::Vector2 from, engine::Vector2 to, int steps) {
  input().BeginTouch(kFinger, from);
  Frame();
  for (int i = 1; i <= steps; ++i) {
    // With 5 steps from x 0 to x 100 the finger visits 20, 40, 60, 80 and 100; the last factor is
    // exactly 1, so the drag ends on the target.
    input().MoveTouch(kFinger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    Frame();
  }
  input().EndTouch(kFinger);
  Frame();
}

void UiDriver::DragFrom(std::string_view path, engine::Vector2 by, int steps) {
  engine::Vector2 from = CenterOf(path);
  Drag(from, from + by, steps);
}

void UiDriver::Type(std::string_view text) {
  input().TypeText(std::string(text));
  Frame();
}

void UiDriver::PressKey(engine::KeyCode key) {
  input().PressKey(key);
  input().ReleaseKey(key);
  Frame(2);
}

std::vector<std::string> UiDriver::VisibleTexts(const engine::Canvas* canvas) {
  std::vector<std::string> texts;
  for (const engine::DrawnGraphic* d : engine::UiSystem::Current().VisibleTexts(canvas)) {
    // The cast is unchecked and relies on this list holding nothing but text graphics.
    texts.push_back(static_cast<const engine::TextGraphic*>(d->graphic)->text());
  }
  return texts;
}

std::string UiDriver::ScreenText(const engine::Canvas* canvas) {
  std::string dump;
  for (const std::string& t : VisibleTexts(canvas)) dump += t + "\n";
  return dump;
}

}  // namespace testing_support
