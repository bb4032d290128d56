/*
 * Drives the desktop camera picker from device to JPEG file, mostly with FFmpeg's generated
 * pictures in place of a camera. Take starts a capture and steps the harness until the callback
 * has run, and Read decodes the resulting file so that its size and colour can be checked. The
 * cases cover a good picture, no device, a device that fails to open, and a real V4L2 device where
 * the machine has one.
 */
#include "engine/pickers/camera_picker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/pickers/camera_still.h"
#include "engine/services/app_paths.h"
#include "engine/services/texture.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// FFmpeg's generated-picture input stands in for a camera where the machine has none: the same device
// path through libavdevice, decoding and the JPEG file, without a kernel driver.
CameraSource Generated(std::string graph) {
  // The graph description plays the part of the device path: the picker takes the first entry of
  // this list and hands it to FFmpeg as the name to open.
  return {"lavfi", [graph] { return std::vector<std::string>{graph}; }};
}

class CameraPickerTest : public ::testing::Test {
 protected:
  // Takes a picture and runs frames until the answer comes.
  std::optional<std::string> Take(CameraPicker& picker, PickerPermission expected) {
    bool answered = false;
    std::optional<std::string> path;
    EXPECT_EQ(picker.TakePicture([&](std::optional<std::string> p) { answered = true; path = p; }), expected);
    EXPECT_TRUE(harness.RunUntil([&] { return answered; }));
    return path;
  }
  static std::shared_ptr<Texture> Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The starting size of 8 x 8 does not matter, as the tests expect the decoded picture's own
    // size afterwards. Bytes that are no picture give null.
    auto texture = std::make_shared<Texture>(8, 8);
    return texture->LoadImage(bytes) ? texture : nullptr;
  }
  fs::path CameraFolder() const { return AppPaths::temporaryCachePath() / "camera"; }

  testing_support::EngineHarness harness;
};

TEST_F(CameraPickerTest, AStillFromTheDeviceInputArrivesAsAJpegPictureOnTheMainThread) {
  DesktopCameraPicker picker(Generated("color=c=red:size=64x48:rate=5"));
  EXPECT_TRUE(picker.DeviceHasCamera());
  const auto path = Take(picker, PickerPermission::Granted);
  ASSERT_TRUE(path);
  // The busy flag falls before the callback runs, so it is already down when Take returns.
  EXPECT_FALSE(picker.IsCameraBusy());
  EXPECT_EQ(fs::path(*path).parent_path(), CameraFolder());
  EXPECT_EQ(fs::path(*path).extension(), ".jpg");
  const auto picture = Read(*path);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 64);
  EXPECT_EQ(picture->height(), 48);
  const auto& p = picture->pixels();
  // JPEG is lossy, so pure red comes back only nearly as 255, 0, 0; the limits leave room for
  // that.
  EXPECT_GT(p[0], 200);
  EXPECT_LT(p[1], 60);
  EXPECT_LT(p[2], 60);
  // A second picture is a file of its own.
  const auto again = Take(picker, PickerPermission::Granted);
  ASSERT_TRUE(again);
  EXPECT_NE(*again, *path);
}

TEST_F(CameraPickerTest, WithoutACameraOrWithOneThatFailsTheAnswerIsNothing) {
  DesktopCameraPicker none({"video4linux2", [] { return std::vector<std::string>{}; }});
  EXPECT_FALSE(none.DeviceHasCamera());
  // Having no device denies the permission, while a device that fails below is still Granted and
  // shows its failure in the empty answer.
  EXPECT_EQ(Take(none, PickerPermission::Denied), std::nullopt);
  EXPECT_TRUE(harness.Log().Contains("No camera can take a picture on this device"));

  DesktopCameraPicker broken(Generated("nosuchsource"));
  EXPECT_EQ(Take(broken, PickerPermission::Granted), std::nullopt);
  EXPECT_TRUE(harness.Log().Contains("The camera took no picture: the camera nosuchsource cannot be opened"));
  EXPECT_FALSE(broken.IsCameraBusy());
  std::error_code ec;
  // The file reserved before the capture must be gone again after the failure. A camera folder
  // that was never made passes too.
  EXPECT_TRUE(!fs::exists(CameraFolder(), ec) || fs::is_empty(CameraFolder(), ec));
}

TEST_F(CameraPickerTest, AStillFromAVirtualV4L2Device) {
  const std::vector<std::string> devices = VideoCaptureDevices();
  if (devices.empty()) {
    GTEST_SKIP() << "No V4L2 capture device on this machine: a virtual one needs the v4l2loopback kernel "
                    "module, which cannot be loaded here";
  }
  // Uses the default source, so the picture's content is unknown and its width is the thing to
  // check.
  DesktopCameraPicker picker;
  const auto path = Take(picker, PickerPermission::Granted);
  ASSERT_TRUE(path) << "from " << devices.front();
  const auto picture = Read(*path);
  ASSERT_NE(picture, nullptr);
  EXPECT_GT(picture->width(), 0);
}

}  // namespace
}  // namespace engine
