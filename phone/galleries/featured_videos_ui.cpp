/*
 * Fills two kinds of video list, the featured strip and the videos of one category, both in the
 * order SortUI gives. Each Initialize sorts, hands the models to its list and binds a tap to the
 * static event of its class. TappedVideo sits between tap and event and stops whatever is no
 * video, so listeners of both events receive a video that is not null.
 */
#include "phone/galleries/featured_videos_ui.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "phone/browse/sort_ui.h"
#include "phone/detail/video_viewer_ui.h"
#include "phone/framework/widgets.h"

namespace OrvoMobilePlayer::UI {

namespace {

// The tapped video, with the log lines of a tap; nothing for a model that is no video.
std::shared_ptr<Video> TappedVideo(const std::shared_ptr<Model>& model) {
  engine::Log::Info("Vid selected");
  auto video = As<Video>(model);
  if (!video) {
    // A null model logs both lines, a model of another type only the second.
    if (!model) engine::Log::Info("Null model");
    engine::Log::Info("Video is null");
    return nullptr;
  }
  if (!video->ThumbnailUrl()) engine::Log::Info("Thumb url null!");
  return video;
}

}  // namespace

List<Video> FeaturedVideosUI::SortType(const List<Video>& videos) { return SortUI::SortType(videos); }

void FeaturedVideosUI::Initialize(const List<Video>& videos) {
  auto* list = FeaturedContent.Get();
  if (list == nullptr) return;
  const auto sorted = SortType(videos);
  // Initialize can run again with new videos; without this step one tap would be reported once for
  // each earlier call.
  list->OnContentClicked.RemoveAllListeners();
  list->Initialize(GetModels(sorted));
  list->OnContentClicked.AddListener(*this, [](std::shared_ptr<Model> model) {
    auto video = TappedVideo(model);
    if (!video) return;
    // The viewer gets the video before the event is raised, so a listener that opens it finds the
    // new one. Without a viewer the event is still raised.
    if (auto* viewer = VideoViewerUI::Instance()) viewer->SetVideo(video);
    OnVideoSelectedEvent.Invoke(video);
  });
}

List<Video> VideosUI::SortType(const List<Video>& videos) { return SortUI::SortType(videos); }

void VideosUI::Initialize(const List<Video>& videos, const std::shared_ptr<Category>& category) {
  // A null category leaves the previous title and picture in place, while the list is still
  // refilled.
  if (category) {
    SetText(CategoryTitle, category->title.value_or(""));
    LoadPicture(category->ThumbnailUrl(), Thumb);
  }
  auto* list = ContentVideos.Get();
  if (list == nullptr) return;
  const auto sorted = SortType(videos);
  list->OnContentClicked.RemoveAllListeners();
  list->Initialize(GetModels(sorted));
  list->OnContentClicked.AddListener(*this, [](std::shared_ptr<Model> model) {
    if (auto video = TappedVideo(model)) OnVideoSelectedEvent.Invoke(video);
  });
}

void VideosUI::Fields(engine::FieldVisitor& v) {
  v.Field("ContentVideos", ContentVideos);
  v.Field("CategoryTitle", CategoryTitle);
  v.Field("Thumb", Thumb);
}

}  // namespace OrvoMobilePlayer::UI
