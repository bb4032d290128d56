// One still picture from a capture device through FFmpeg's device inputs (V4L2 on Linux).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The V4L2 video capture devices present ("/dev/video0"...): those that answer as capture devices.
std::vector<std::string> VideoCaptureDevices(const std::filesystem::path& folder = "/dev");

// Opens `device` with the FFmpeg input `inputFormat` ("video4linux2", or "lavfi" for a generated
// picture), decodes its first picture and writes it as a JPEG file. Gives up after `timeout` or when
// `cancelled` says so. False with `error` when there is no picture.
bool CaptureStill(const std::string& inputFormat, const std::string& device, const std::filesystem::path& jpeg,
                  std::chrono::milliseconds timeout, std::function<bool()> cancelled, std::string& error);

}  // namespace engine
