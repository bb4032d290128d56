/*
 * Answers picker requests from a queue that a test fills, without showing anything. Both pickers
 * share one helper, which takes the front entry, returns its permission at once and posts its path
 * to the main thread.
 */
#include "engine/pickers/scripted_pickers.h"

#include "engine/core/engine.h"

namespace engine {
namespace {

// The answer arrives on a later frame, as a person's choice would.
PickerPermission Answer(std::deque<ScriptedPick>& answers, std::function<void(std::optional<std::string>)> callback) {
  ScriptedPick pick;
  pick.path = std::nullopt;
  // An empty queue leaves the default pick: Granted, with no path, as when a person cancels.
  if (!answers.empty()) {
    pick = answers.front();
    answers.pop_front();
  }
  if (callback) Engine::Current().MainThread().Post([callback, path = pick.path] { callback(path); });
  return pick.permission;
}

}  // namespace

PickerPermission ScriptedCameraPicker::TakePicture(Callback callback) { return Answer(answers, std::move(callback)); }

PickerPermission ScriptedGalleryPicker::GetImageFromGallery(Callback callback, const std::string& title,
                                                            const std::string& mimeType) {
  titles.push_back(title);
  mimeTypes.push_back(mimeType);
  return Answer(answers, std::move(callback));
}

}  // namespace engine
