/*
 * Turns events of the connection probe and the video player into showing or hiding a panel. Both
 * are looked up once, in Start, so one without an instance by then is not listened to.
 */
#include "playback/ui_kit/popup_on_top_ui.h"

#include <string>

#include "foundation/internet_controller.h"
#include "playback/video_controller.h"

void OnTopPopupsUI::Start() {
  ShowInternetPopup(false);
  if (auto* probe = KestrionCommons::Utils::InternetController::Instance()) {
    probe->InternetNeededOnActivity.AddListener(*this, [this] { ShowInternetPopup(true); });
    // Asked for while the first check was still on its way, the panel is moot once the device is online.
    probe->InternetStateChange.AddListener(*this, [this](bool online) {
      if (online) ShowInternetPopup(false);
    });
  }
  if (auto* player = VideoController::Instance()) {
    // The message is dropped, as the panel's content is fixed. No event here hides this panel
    // again.
    player->ErrorEvent.AddListener(*this, [this](std::string) { ShowErrorPopup(true); });
  }
}

void OnTopPopupsUI::ShowInternetPopup(bool show) {
  // An unassigned panel is skipped, so a scene may leave either one out.
  if (auto* panel = internetNeededPopup.Get()) panel->SetActive(show);
}

void OnTopPopupsUI::ShowErrorPopup(bool show) {
  if (auto* panel = loadingErrorPopup.Get()) panel->SetActive(show);
}

void OnTopPopupsUI::Fields(engine::FieldVisitor& v) {
  v.Field("internetNeededPopup", internetNeededPopup);
  v.Field("loadingErrorPopup", loadingErrorPopup);
  v.Operation("ShowInternetPopup", this, &OnTopPopupsUI::ShowInternetPopup);
  v.Operation("ShowErrorPopup", this, &OnTopPopupsUI::ShowErrorPopup);
}
