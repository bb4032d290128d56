// The strip of featured videos above the video categories.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "phone/framework/content_ui.h"

namespace OrvoMobilePlayer::UI {

class FeaturedVideosUI : public engine::Component {
 public:
  static constinit inline CustomEvent<std::shared_ptr<Video>> OnVideoSelectedEvent;
  engine::Ref<ContentUI> FeaturedContent;

  void Initialize(const List<Video>& videos);
  static List<Video> SortType(const List<Video>& videos);
  void Fields(engine::FieldVisitor& v) override { v.Field("FeaturedContent", FeaturedContent); }
};

// The videos of one category, with its title and picture.
class VideosUI : public engine::Component {
 public:
  static constinit inline CustomEvent<std::shared_ptr<Video>> OnVideoSelectedEvent;
  engine::Ref<ContentUI> ContentVideos;
  engine::Ref<engine::TextGraphic> CategoryTitle;
  engine::Ref<engine::Image> Thumb;

  void Initialize(const List<Video>& videos, const std::shared_ptr<Category>& category);
  static List<Video> SortType(const List<Video>& videos);
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace OrvoMobilePlayer::UI
