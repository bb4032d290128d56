/*
 * Two label components that take their text from elsewhere at Start: one listens to a connectivity
 * probe's speed reports, the other adds the application's version to the text already there.
 */
#include "playback/ui_kit/widget_labels.h"

#include "engine/core/application.h"
#include "foundation/internet_controller.h"
#include "foundation/text_format.h"
#include "playback/ui_kit/popup_abstract.h"

void ShowKbps::Start() {
  if (auto* probe = KestrionCommons::Utils::InternetController::Instance()) {
    probe->NotifySpeed.AddListener(*this, [this](double speed) { Show(speed); });
  }
  // Written with or without a probe, so the label has text before a report.
  Show(0);
}

void ShowKbps::Show(double speed) { SetLabel(kbps, orvo::text::FormatGeneral(speed) + " kb/s"); }

void ShowKbps::Fields(engine::FieldVisitor& v) { v.Field("kbps", kbps); }

void AppVersion::Start() {
  if (engine::StyledText* label = version.Get()) label->SetText(label->text() + "v" + engine::Application::version());
}

void AppVersion::Fields(engine::FieldVisitor& v) { v.Field("version", version); }
