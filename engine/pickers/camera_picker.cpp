/*
 * Takes a desktop still without holding up the caller. TakePicture looks for a device, claims the
 * busy flag and reserves a file on the calling thread, then a worker runs the capture and posts
 * the outcome to the main thread's queue. The busy and stopping flags sit in a shared State that
 * the worker's job also holds, so a picker can be destroyed while its capture is still running.
 */
#include "engine/pickers/camera_picker.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/pickers/camera_still.h"
#include "engine/services/app_paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<CameraPicker>& Slot() {
  static std::unique_ptr<CameraPicker> picker;
  return picker;
}

// A new file name of its own in the camera folder ("IMG_a1B2c3.jpg"); empty when none can be made.
fs::path NewPictureFile() {
  std::error_code ec;
  const fs::path folder = AppPaths::temporaryCachePath() / "camera";
  fs::create_directories(folder, ec);
  std::string pattern = (folder / "IMG_XXXXXX.jpg").string();
  // mkstemps fills in the X's and creates the file at once, so the name is taken before the
  // capture writes to it. The 4 is the length of ".jpg", the suffix it leaves alone.
  const int fd = mkstemps(pattern.data(), 4);
  if (ec || fd < 0) return {};
  ::close(fd);
  return pattern;
}

void Answer(MainThreadQueue& mainThread, const CameraPicker::Callback& callback, std::optional<std::string> path) {
  if (callback) mainThread.Post([callback, path = std::move(path)] { callback(path); });
}

}  // namespace

CameraPicker& CameraPicker::Current() {
  // After SetCurrent(nullptr) the next call builds a fresh desktop picker; references taken before
  // a swap dangle.
  if (!Slot()) Slot() = std::make_unique<DesktopCameraPicker>();
  return *Slot();
}

void CameraPicker::SetCurrent(std::unique_ptr<CameraPicker> picker) { Slot() = std::move(picker); }

DesktopCameraPicker::DesktopCameraPicker(CameraSource source) : source_(std::move(source)) {}

// Raises the flag without waiting: the worker polls it through its own share of the State.
DesktopCameraPicker::~DesktopCameraPicker() { state_->stopping = true; }

std::vector<std::string> DesktopCameraPicker::Devices() const {
  return source_.devices ? source_.devices() : VideoCaptureDevices();
}

bool DesktopCameraPicker::IsCameraBusy() const { return state_->busy; }

bool DesktopCameraPicker::DeviceHasCamera() const { return !Devices().empty(); }

PickerPermission DesktopCameraPicker::TakePicture(Callback callback) {
  if (!Engine::Exists()) return PickerPermission::Denied;
  MainThreadQueue& mainThread = Engine::Current().MainThread();
  const std::vector<std::string> devices = Devices();
  if (devices.empty()) {
    Log::Warning("No camera can take a picture on this device");
    Answer(mainThread, callback, std::nullopt);
    return PickerPermission::Denied;
  }
  // exchange claims the camera in one step, so two calls cannot both win. The refused call leaves
  // the flag set, since it belongs to the running capture.
  if (state_->busy.exchange(true)) {
    Log::Warning("The camera is taking another picture");
    Answer(mainThread, callback, std::nullopt);
    return PickerPermission::Granted;
  }
  const fs::path file = NewPictureFile();
  if (file.empty()) {
    state_->busy = false;
    Log::Error("The camera's picture has no place in the cache folder");
    Answer(mainThread, callback, std::nullopt);
    return PickerPermission::Granted;
  }
  Engine::Current().Workers().Post([state = state_, &mainThread, callback, file, format = source_.inputFormat,
                                    device = devices.front()] {
    std::string error;
    const bool taken = CaptureStill(format, device, file, std::chrono::seconds(10),
                                    [state] { return state->stopping.load(); }, error);
    std::error_code ignored;
    // The reserved file already exists, so a failed capture has to remove it.
    if (!taken) fs::remove(file, ignored);
    mainThread.Post([state, callback, taken, file, error] {
      // Cleared before the callback, which may therefore ask for the next picture itself.
      state->busy = false;
      if (!taken) Log::Warning("The camera took no picture: " + error);
      if (callback) callback(taken ? std::optional<std::string>(file.string()) : std::nullopt);
    });
  });
  return PickerPermission::Granted;
}

}  // namespace engine
