/*
 * Prints what happens in a sync group as console lines: devices joining and leaving on the host's
 * side, and the connection and the host's commands on a following device. Start adds the listeners
 * for the client's events at once and leaves the host's to a routine that runs a frame later. A
 * command record is parsed, checked to be meant for this device and printed, and after a short
 * wait a second line tells what the player made of it.
 */
#include "apps/sync_console_view.h"

#include <algorithm>

#include "apps/console_output.h"
#include "backend/library/content_library.h"
#include "engine/core/engine.h"
#include "engine/media/player.h"
#include "synchost/controllers/sync_host_client_controller.h"
#include "synchost/controllers/sync_host_controller.h"
#include "synchost/messages/sync_host_commands.h"
#include "synchost/messages/sync_host_device_data.h"
#include "synchost/messages/sync_host_network_instance.h"
#include "synchost/messages/sync_record_reader.h"
#include "synchost/rooms/sync_host_room_manager.h"
#include "playback/video_controller.h"

namespace orvovr::app {

namespace {

using KestrionCommons::SyncHost::SyncHostCommands;
using KestrionCommons::SyncHost::SyncHostNetworkInstance;
using KestrionCommons::SyncHost::Controllers::SyncHostClientController;
using KestrionCommons::SyncHost::Controllers::SyncHostController;
using KestrionCommons::SyncHost::Model::SyncHostDeviceData;

// A device that sent neither name nor model reads "a device (?)".
std::string DeviceName(const SyncHostDeviceData& device) {
  return device.NameId.value_or("a device") + " (" + device.Model.value_or("?") + ")";
}

// "play Coral reef dive from 0:00" for a command record.
std::string Described(const SyncMethodData& method) {
  // The caller must have checked that the record has a command, as OnCommand does.
  const std::string& command = *method.command;
  const auto video = method.video && method.video->id
                         ? OrvoVRPlayer::Library::OrvoPlayerLibrary::GetVideoById(*method.video->id)
                         : nullptr;
  // Two different gaps: "?" is a catalogue video without a title, the longer text a missing id or
  // one the catalogue does not know.
  const std::string title = video ? video->Title().value_or("?") : "a video not in this catalogue";
  if (command == SyncHostCommands::COMMAND_PLAY) return "play " + title + " from " + ClockText(method.frame);
  if (command == SyncHostCommands::COMMAND_SET_FRAME) return "seek to " + ClockText(method.frame);
  if (command == SyncHostCommands::COMMAND_PAUSE) return "pause";
  if (command == SyncHostCommands::COMMAND_RESUME) return "resume";
  if (command == SyncHostCommands::COMMAND_STOP) return "stop";
  // A command without wording of its own is printed as it came.
  return command;
}

}  // namespace

ConsoleOutput& SyncConsoleView::Console() { return engine::Engine::Current().Extension<ConsoleOutput>(); }

void SyncConsoleView::Start() {
  SyncHostClientController::OnEnteredRoom.AddListener(*this, [this] { Console().Line("sync: joined a host's group"); });
  SyncHostClientController::OnPlayerDisconnected.AddListener(
      *this, [this] { Console().Line("sync: not connected to a host; listening for one"); });
  SyncHostNetworkInstance::OnMethodInvoke.AddListener(this, &SyncConsoleView::OnCommand);
  StartRoutine(Subscribe());
}

// The host's side exists once the scene's components started.
engine::Routine SyncConsoleView::Subscribe() {
  co_await engine::NextFrame();
  auto* host = SyncHostController::Instance();
  // Without a host in the scene only the client's lines are printed.
  if (host == nullptr) co_return;
  // Read when the line is printed, not when the listener is added. It counts every entry of the
  // list, the host's own record included if it is there, so it can exceed the number of joined
  // devices.
  const auto listed = [host] { return std::to_string(host->ConnectedDevices.size()) + " listed"; };
  host->OnDeviceAddedEvent.AddListener(*this, [this, listed](const SyncHostController::DevicePtr& device) {
    if (device) Console().Line("sync: " + DeviceName(*device) + " joined; " + listed());
  });
  host->OnDeviceRemovedEvent.AddListener(*this, [this, listed](const SyncHostController::DevicePtr& device) {
    if (device) Console().Line("sync: " + DeviceName(*device) + " left; " + listed());
  });
}

void SyncConsoleView::OnCommand(const std::string& data) {
  if (KestrionCommons::SyncHost::Managers::SyncHostRoomManager::IsServer()) return;  // the host's own lines say it
  std::string error;
  const auto method = KestrionCommons::SyncHost::ReadMethodData(data, error);
  if (!method || !method->command) return;  // the client controller says why it dropped it
  const auto own = SyncHostDeviceData::GetDeviceInfo()->UniqueId.value_or("");
  const auto& ids = method->selectedIds;
  // A command is reported only when its selected ids name this device. An empty own id is turned
  // away first, so it can never match an empty entry in the list.
  if (own.empty() || std::find(ids.begin(), ids.end(), own) == ids.end()) return;
  Console().Line("sync: the host says " + Described(*method));
  // The stop is passed along because the player's state alone cannot tell it from a pause.
  StartRoutine(ShowPlayer(*method->command == KestrionCommons::SyncHost::SyncHostCommands::COMMAND_STOP));
}

// Waits in real time so that the player can act on the command, and looks the player up only
// afterwards. Each command starts its own report, so commands in quick succession can each print
// the state the last one led to.
engine::Routine SyncConsoleView::ShowPlayer(bool stopped) {
  co_await engine::SecondsRealtime(kSettleSeconds);
  auto* player = VideoController::Instance();
  if (player == nullptr) co_return;
  engine::MediaPlayer* media = player->player.Get();
  if (media == nullptr || !media->HasControl()) {
    Console().Line("sync: the player has no video");
    co_return;
  }
  // The media player keeps a stopped video open at its position, as a paused one.
  const char* state = player->IsPlaying ? "playing" : stopped ? "stopped" : "paused";
  // Playing is tested first: if a stop is followed by a play within the wait, the report for the
  // stop says "playing" too.
  Console().Line(std::string("sync: the player is ") + state + " at " + ClockText(player->GetProgress()) + " of " +
                 ClockText(player->GetTime()));
}

}  // namespace orvovr::app
