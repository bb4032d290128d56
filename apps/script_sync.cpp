// The script's sync steps: the host's side as the phone's sync page drives it, and a device following.
#include <algorithm>

#include "apps/console_output.h"
#include "apps/script_driver.h"
#include "backend/model/video.h"
#include "engine/core/time.h"
#include "synchost/controllers/sync_host_client_controller.h"
#include "synchost/controllers/sync_host_controller.h"
#include "synchost/messages/sync_host_device_data.h"

namespace orvovr::app {

namespace {

using KestrionCommons::SyncHost::Controllers::SyncHostClientController;
using KestrionCommons::SyncHost::Controllers::SyncHostController;
using KestrionCommons::SyncHost::Model::SyncHostDeviceData;

// The devices the host lists, its own status record left out.
int OtherDevices(const SyncHostController& host) {
  const auto own = SyncHostDeviceData::GetDeviceInfo()->UniqueId;
  // Null entries are skipped as well: a list of this device, a null and one phone counts as 1.
  return static_cast<int>(std::count_if(host.ConnectedDevices.begin(), host.ConnectedDevices.end(),
                                        [&own](const auto& device) { return device && device->UniqueId != own; }));
}

}  // namespace

// More devices than asked for also pass. The count is taken again after the wait, so the result
// rests on who is listed at that moment.
engine::Routine ScriptDriver::SyncDevices(int count, float seconds) {
  SyncHostController* host = SyncHostController::Instance();
  if (host == nullptr) {
    Fail("this app's scene has no sync host");
    co_return;
  }
  const double deadline = Now() + seconds;
  co_await engine::Until([this, host, count, deadline] { return OtherDevices(*host) >= count || Expired(deadline); });
  if (OtherDevices(*host) < count) {
    Fail(std::to_string(OtherDevices(*host)) + " of " + std::to_string(count) + " devices joined in " +
         SecondsText(seconds));
  }
}

void ScriptDriver::SyncCommand(const ScriptStep& step) {
  using Kind = ScriptStep::Kind;
  SyncHostController* host = SyncHostController::Instance();
  if (host == nullptr) {
    Fail("this app's scene has no sync host");
    return;
  }
  // Checked before the command is chosen, so a play, pause, seek or stop with nobody to follow it
  // fails the step and never reaches the host.
  if (OtherDevices(*host) == 0) {
    Fail("no device has joined this host");
    return;
  }
  switch (step.kind) {
    case Kind::SyncPlay:
      // Find has already failed the step when it returns null, so nothing more is reported here.
      // Play starts from frame 0.
      if (const auto video = Find(step.words[0])) host->SelectTrackWithId(video, 0);
      break;
    case Kind::SyncPause: host->Pause(); break;
    // For this step `seconds` is the position to seek to, not a time limit: 1.5 is passed on as
    // 1500.
    case Kind::SyncSeek: host->SetFrame(step.seconds * 1000); break;
    default: host->Stop(); break;
  }
}

// Only a stop heard while this step runs ends it well; one that came earlier is not seen. Whether
// a room was entered meanwhile changes nothing but the wording of the failure.
engine::Routine ScriptDriver::SyncFollow(float seconds) {
  bool joined = false, stopped = false;
  const auto joinToken = SyncHostClientController::OnEnteredRoom.AddListener(*this, [&joined] { joined = true; });
  const auto stopToken = SyncHostClientController::OnStopRecieved.AddListener(*this, [&stopped] { stopped = true; });
  const double deadline = Now() + seconds;
  co_await engine::Until([this, &stopped, deadline] { return stopped || Expired(deadline); });
  // Both listeners write to locals of this coroutine through references, so they have to be
  // removed before it returns, whether the stop came or the time ran out.
  SyncHostClientController::OnEnteredRoom.RemoveListener(joinToken);
  SyncHostClientController::OnStopRecieved.RemoveListener(stopToken);
  if (!stopped) {
    Fail(joined ? "the host did not stop the play in " + SecondsText(seconds)
                : "no host's stop was heard in " + SecondsText(seconds));
  } else {
    Console().Line("script: the host stopped the play");
  }
}

}  // namespace orvovr::app
