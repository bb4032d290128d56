// The menu's pages: the base every page derives from and the category and video pages.
#pragma once

#include <memory>
#include <vector>

#include "backend/model/category.h"
#include "backend/model/experience.h"
#include "backend/model/image360.h"
#include "backend/model/video.h"
#include "engine/core/component.h"
#include "foundation/custom_event.h"
#include "headset/menu/galleries.h"
#include "playback/ui_kit/ipage.h"

namespace OrvoVRPlayer::UI {

namespace Model = KestrionCommons::Firebase::Model;

// Each InitPage overload and both show methods do nothing here, so a page overrides just the ones
// for the content it shows, and a call with another kind of content is silently ignored. An
// override in a derived class hides the other overloads for calls made through that class; they
// stay reachable through this base.
class OrvoVRPlayerPage : public engine::Component, public Ipage {
 public:
  std::int32_t pageType = 0;
  CustomEvent<> OnBackPressed;

  void ShowPage() override {}
  void HidePage() override {}
  virtual void InitPage() {}
  virtual void InitPage(const std::vector<std::shared_ptr<Model::Experience>>& /*experiences*/) {}
  virtual void InitPage(const std::vector<CategoryPtr>& /*categories*/) {}
  virtual void InitPage(const CategoryPtr& /*category*/) {}
  virtual void InitPage(const std::vector<VideoPtr>& /*videos*/, const CategoryPtr& /*category*/) {}
  virtual void InitPage(const VideoPtr& /*video*/) {}
  virtual void InitPage(const std::vector<std::shared_ptr<Model::Image360>>& /*images*/) {}

  void Fields(engine::FieldVisitor& v) override;
};

// Filled from a list of categories. Of the InitPage overloads it overrides that one alone, so the
// other kinds of content leave it unchanged.
class GalleryPage : public OrvoVRPlayerPage {
 public:
  std::vector<CategoryPtr> categories;
  engine::Ref<UIMainGallery> uiGallery;
  engine::Ref<engine::SceneObject> MainUITabPanel;

  void InitPage(const std::vector<CategoryPtr>& list) override;
  void ShowPage() override;
  void HidePage() override;

  void Fields(engine::FieldVisitor& v) override;
};

class UIVideoDetail;

// Accepts a ready-made list under a category, a category alone, or one video. The menu controller
// uses the first for favourites and saved videos, the second for a chosen category and the third
// for a chosen video.
class VideoGalleryPage : public OrvoVRPlayerPage {
 public:
  engine::Ref<UIVideoGallery> uIVideoGallery;
  engine::Ref<UIVideoDetail> uIVideoDetail;

  void InitPage(const std::vector<VideoPtr>& videos, const CategoryPtr& category) override;
  void InitPage(const CategoryPtr& category) override;
  void InitPage(const VideoPtr& video) override;
  void ShowPage() override;
  void HidePage() override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

// Adds nothing to the base, so showing or filling it has no effect. The controller shows
// favourites and saved videos through its videoGroup page instead.
class FavoritesPage : public OrvoVRPlayerPage {};
class SavedPage : public OrvoVRPlayerPage {};

}  // namespace OrvoVRPlayer::UI
