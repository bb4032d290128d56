/*
 * Connects the menu's pages to their galleries and detail panels. A category page keeps its tiles
 * and only switches its panel on and off, while the video page drops its tiles on hiding and so
 * must be given content again before it is next shown. References that are not set are skipped.
 */
#include "headset/menu/pages.h"

#include "engine/data/fields.h"
#include "headset/detail/ui_video_detail.h"

namespace OrvoVRPlayer::UI {

void OrvoVRPlayerPage::Fields(engine::FieldVisitor& v) { v.Field("pageType", pageType); }

void GalleryPage::InitPage(const std::vector<CategoryPtr>& list) {
  categories = list;
  if (auto* g = uiGallery.Get()) g->Init(list);
}

void GalleryPage::ShowPage() {
  if (auto* p = MainUITabPanel.Get()) p->SetActive(true);
}

void GalleryPage::HidePage() {
  if (auto* p = MainUITabPanel.Get()) p->SetActive(false);
}

void GalleryPage::Fields(engine::FieldVisitor& v) {
  OrvoVRPlayerPage::Fields(v);
  v.Field("uiGallery", uiGallery);
  v.Field("MainUITabPanel", MainUITabPanel);
}

void VideoGalleryPage::Start() {
  auto* gallery = uIVideoGallery.Get();
  if (gallery == nullptr) return;
  // The back button and a gallery emptied by removing its last favourite leave the page by the
  // same event.
  if (auto* back = gallery->BackButton()) back->onClick.AddListener(*this, [this] { OnBackPressed.Invoke(); });
  gallery->EmptyGallery.AddListener(*this, [this] { OnBackPressed.Invoke(); });
}

void VideoGalleryPage::InitPage(const std::vector<VideoPtr>& videos, const CategoryPtr& category) {
  auto* gallery = uIVideoGallery.Get();
  if (gallery == nullptr) return;
  gallery->Init(videos);
  // front() needs a video; with an empty list the detail keeps what it had.
  if (auto* detail = uIVideoDetail.Get(); detail && !videos.empty()) detail->Init(videos.front());
  // A null category leaves the title as it was.
  if (category) gallery->SetTitle(category->title.value_or(""));
}

void VideoGalleryPage::InitPage(const CategoryPtr& category) {
  auto* gallery = uIVideoGallery.Get();
  if (gallery == nullptr || !category) return;
  gallery->Init(*category);
  if (auto* detail = uIVideoDetail.Get()) detail->Init(category);
  gallery->SetTitle(category->title.value_or(""));
}

// Changes the detail alone; the tiles stay.
void VideoGalleryPage::InitPage(const VideoPtr& video) {
  if (auto* detail = uIVideoDetail.Get()) detail->Init(video);
}

void VideoGalleryPage::ShowPage() {
  if (auto* g = uIVideoGallery.Get()) g->Show(true);
  if (auto* d = uIVideoDetail.Get()) d->Show(true);
}

void VideoGalleryPage::HidePage() {
  if (auto* g = uIVideoGallery.Get()) g->Show(false);
  if (auto* d = uIVideoDetail.Get()) d->Show(false);
}

void VideoGalleryPage::Fields(engine::FieldVisitor& v) {
  OrvoVRPlayerPage::Fields(v);
  v.Field("uIVideoGallery", uIVideoGallery);
  v.Field("uIVideoDetail", uIVideoDetail);
}

}  // namespace OrvoVRPlayer::UI
