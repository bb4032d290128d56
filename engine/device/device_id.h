// The per-install random identity of this device, kept in the app's config folder.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The device id stored in `folder` ("device_id"): 32 lowercase hex digits of random bytes, made on first
// use and kept for the life of the install. It identifies the install to LAN peers, so it is never taken
// from the hardware. A stored file that holds no id is set aside as "device_id.invalid" and replaced;
// when the id cannot be stored, this run uses a fresh one and logs why.
std::string LoadOrCreateDeviceId(const std::filesystem::path& folder);

// The stand-in of the operating system's build serial: 16 uppercase hex digits of a hash of the device
// id, so it is stable with the install, differs from the id and does not reveal it.
std::string BuildSerialFor(const std::string& deviceId);

}  // namespace engine
