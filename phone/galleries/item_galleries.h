// The pages listing one category's 360 images, the scenarios, and the videos of one category.
#pragma once

#include "engine/ui/graphic.h"
#include "phone/framework/content_ui.h"
#include "phone/framework/mobile_paginator_page.h"
#include "phone/galleries/featured_videos_ui.h"

namespace OrvoMobilePlayer::UI {

class EnvironmentsGallery : public MobilePaginatorPage {
 public:
  static constinit inline CustomEvent<std::shared_ptr<Image360>> EnvironmentSelected;
  engine::Ref<ContentUI> EnvironmentsContent;
  engine::Ref<engine::TextGraphic> categoryTitle;
  engine::Ref<engine::Image> thumb;

  using MobilePaginatorPage::InitPage;
  void InitPage(const List<Image360>& images) override;
  void InitPage(const List<Image360>& images, const std::shared_ptr<Category>& category) override;
  static List<Image360> SortType(const List<Image360>& images);
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

class ScenarioGallery : public MobilePaginatorPage {
 public:
  static constinit inline CustomEvent<std::shared_ptr<Experience>> ScenarioSelected;
  engine::Ref<ContentUI> ScenariosContent;

  using MobilePaginatorPage::InitPage;
  void InitPage(const List<Experience>& experiences) override;
  static List<Experience> SortType(const List<Experience>& experiences);
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

// The page of one category's videos; its list is the VideosUI.
class CategoryVideosPage : public MobilePaginatorPage {
 public:
  engine::Ref<OrvoMobilePlayer::UI::VideosUI> VideosUI;

  using MobilePaginatorPage::InitPage;
  void InitPage(const List<Video>& videos, const std::shared_ptr<Category>& category) override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  // Hidden from its creation on, before the hub shows any page.
  void Awake() override;
};

}  // namespace OrvoMobilePlayer::UI
