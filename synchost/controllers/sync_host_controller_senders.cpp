// The host's commands: each builds one command record and sends it from the host's own object.
#include "engine/core/log.h"
#include "synchost/controllers/sync_host_controller.h"
#include "synchost/messages/sync_host_commands.h"

namespace KestrionCommons::SyncHost::Controllers {

using engine::Log;

// All the commands below end here: GetCommand builds the record, ToJson turns it into text and
// InvokeMethod hands that to the host's own network instance, or drops it if there is none. The
// ids travel inside the text as selectedIds, so they name the addressees without changing the
// route.
void SyncHostController::Send(const std::string& command, std::vector<std::string> ids, VideoPtr video,
                              float frame) {
  InvokeMethod(SyncHostCommands::GetCommand(command, std::move(ids), std::move(video), frame)->ToJson());
}

// The id list is copied at the call, so a device that joins afterwards is not named in this
// command.
void SyncHostController::Pause() {
  Log::Info("Send pause");
  Send(SyncHostCommands::COMMAND_PAUSE, networkUsers, selectedVideo, 0);
}

void SyncHostController::Stop() { Send(SyncHostCommands::COMMAND_STOP, networkUsers, selectedVideo, 0); }

// Leaving users out addresses the whole group, but a list that is present and empty stays empty. A
// null video is accepted: it clears the selection and is sent as null.
void SyncHostController::SelectTrackWithId(VideoPtr video, float frame, std::optional<std::vector<std::string>> users) {
  Log::Info("Send play command with id :" + (video ? video->id.value_or("") : std::string()));
  // Copied, since the same pointer is sent below; later commands carry this video until the
  // selection changes.
  selectedVideo = video;
  Send(SyncHostCommands::COMMAND_PLAY, users.value_or(networkUsers), std::move(video), frame);
}

void SyncHostController::PauseDevice(const std::string& deviceId) {
  Log::Info("Send pause :" + deviceId);
  Send(SyncHostCommands::COMMAND_PAUSE, {deviceId}, selectedVideo, 0);
}

void SyncHostController::ResumeDevice(const std::string& deviceId) {
  Log::Info("Send resume :" + deviceId);
  Send(SyncHostCommands::COMMAND_RESUME, {deviceId}, selectedVideo, 0);
}

void SyncHostController::PlayDevice(const std::string& deviceId) {
  Log::Info("Send play :" + deviceId);
  Send(SyncHostCommands::COMMAND_PLAY, {deviceId}, selectedVideo, 0);
}

// Sends the set-frame command, not play, so it differs from SetFrameForDevice only in its log
// line.
void SyncHostController::PlayDeviceFrame(const std::string& deviceId, float fr) {
  Log::Info("Send play in frame :" + deviceId);
  Send(SyncHostCommands::COMMAND_SET_FRAME, {deviceId}, selectedVideo, fr);
}

// SetFrame(4200, {"A", "B"}) names just A and B; SetFrame(4200) names all of networkUsers.
void SyncHostController::SetFrame(float fr, std::optional<std::vector<std::string>> users) {
  Send(SyncHostCommands::COMMAND_SET_FRAME, users.value_or(networkUsers), selectedVideo, fr);
}

void SyncHostController::SetFrameForDevice(const std::string& uniqueId, float v) {
  Log::Info("SetFrameForDevice :" + uniqueId);
  Send(SyncHostCommands::COMMAND_SET_FRAME, {uniqueId}, selectedVideo, v);
}

// A null device, or one without an id, gives a list with one empty string in it, not an empty
// list.
void SyncHostController::SelectTrackForDevice(const DevicePtr& device) {
  const std::string id = device ? device->UniqueId.value_or("") : std::string();
  Log::Info("Set url for  :" + id);
  Send(SyncHostCommands::COMMAND_UPDATE_URL, {id}, selectedVideo, 0);
}

void SyncHostController::ResetDevice(const std::string& deviceId) {
  Send(SyncHostCommands::COMMAND_SET_RESET, {deviceId}, selectedVideo, 0);
}

void SyncHostController::ResetAllDevices() { Send(SyncHostCommands::COMMAND_SET_RESET, networkUsers, selectedVideo, 0); }

}  // namespace KestrionCommons::SyncHost::Controllers
