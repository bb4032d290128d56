/*
 * Carries a video's rating between the user controller and the star objects: opening a video
 * fetches its count, and SetStars lights the row and stores the count.
 */
#include "headset/detail/ui_star_counter.h"

#include "backend/user/user_controller.h"
#include "engine/data/fields.h"
#include "headset/detail/ui_video_detail.h"

namespace OrvoVRPlayer::UI {

using KestrionCommons::Controllers::UserController;

void UIStarCounter::Start() { UIVideoDetail::OnVideoDetailOpen.AddListener(this, &UIStarCounter::OnVideoDetailOpen); }

void UIStarCounter::OnVideoDetailOpen(VideoPtr video) {
  // Set before SetStars runs, since that stores the count under this video's id.
  selectedVideo = video;
  auto* users = UserController::Instance();
  SetStars(users && video && video->id ? users->GetStars(*video->id) : 0);
}

void UIStarCounter::SetStars(std::int32_t st) {
  if (st == currentStarCount && st == 1) st = 0;
  currentStarCount = st;
  // Star i is lit when i < st, so a count of 3 lights indexes 0 to 2.
  for (std::size_t i = 0; i < StarFills.size(); ++i) {
    if (auto* star = StarFills[i].Get()) star->SetActive(static_cast<std::int32_t>(i) < st);
  }
  auto* users = UserController::Instance();
  if (users && selectedVideo && selectedVideo->id) users->UpdateStars(st, *selectedVideo->id);
}

void UIStarCounter::Fields(engine::FieldVisitor& v) {
  v.Field("StarFills", StarFills);
  v.Operation("SetStars", this, &UIStarCounter::SetStars);
}

}  // namespace OrvoVRPlayer::UI
