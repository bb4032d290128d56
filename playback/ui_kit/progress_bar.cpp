/*
 * Only the x scale changes and y is kept; values above 1 are not capped, so 1.5 stretches the fill
 * to one and a half times its width.
 */
#include "playback/ui_kit/progress_bar.h"

void ProgressBar::SetProgress(float value) {
  engine::RectTransform* fill = target.Get();
  if (value <= 0 || fill == nullptr) return;
  fill->SetLocalScale({value, fill->localScale().y});
}

void ProgressBar::ResetProgress() {
  // Writes 0 directly, since SetProgress ignores it.
  if (engine::RectTransform* fill = target.Get()) fill->SetLocalScale({0, fill->localScale().y});
}

void ProgressBar::Fields(engine::FieldVisitor& v) {
  v.Field("target", target);
  v.Operation("SetProgress", this, &ProgressBar::SetProgress);
  v.Operation("ResetProgress", this, &ProgressBar::ResetProgress);
}
