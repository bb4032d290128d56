/*
 * Fills one activity row from its model entry. SetActivity keeps the entry and updates whichever
 * of the name, date and icon widgets are connected; Fields exposes those widgets and the three
 * icons to scene data.
 */
#include "playback/ui_kit/activity_entry.h"

#include "foundation/text_format.h"

void ActivityEntry::SetActivity(std::shared_ptr<KestrionCommons::Firebase::Model::Activity> entry) {
  activity = std::move(entry);
  // A null entry is stored, but the widgets are not touched.
  if (!activity) return;
  const std::string text = activity->activity.value_or("");
  if (engine::StyledText* name = activityName.Get()) name->SetText(text);
  // As stored: the stamp is shown without a time-zone conversion.
  if (engine::Text* date = activityDate.Get()) {
    date->SetText(orvo::text::FormatDateTime(activity->timeStamp, "MM/dd/yyyy") + " " +
                  orvo::text::FormatDateTime(activity->timeStamp, "HH:mm"));
  }
  if (engine::Image* icon = ActivityIcon.Get()) {
    // Matching is case-sensitive and "Played" is tried first, so "Logged in after Played Video: x"
    // gets the play icon.
    if (text.find("Played") != std::string::npos) icon->sprite = PlayIcon;
    else if (text.find("Logged") != std::string::npos) icon->sprite = LoginIcon;
    else icon->sprite = DefaultIcon;
  }
}

void ActivityEntry::Fields(engine::FieldVisitor& v) {
  // Keys are matched as spelled, mixed capitals included, so scene data must use the same form.
  v.Field("background", background);
  v.Field("activityName", activityName);
  v.Field("activityDate", activityDate);
  v.Field("ActivityIcon", ActivityIcon);
  v.Field("DefaultIcon", DefaultIcon);
  v.Field("LoginIcon", LoginIcon);
  v.Field("PlayIcon", PlayIcon);
}
