// The two category galleries: one tile per category, refilled from every catalogue load, and for the
// videos the featured strip above.
#pragma once

#include <optional>

#include "phone/framework/mobile_paginator_page.h"
#include "phone/galleries/categories_ui.h"

namespace OrvoMobilePlayer::UI {

class FeaturedVideosUI;

// Rebuilds its tiles when it has none yet or when the incoming categories differ from the shown ones
// (in number, or in a category's id, title or picture).
class CategoryGalleryBase : public MobilePaginatorPage {
 public:
  std::optional<List<Category>> categories;
  engine::Ref<CategoriesUI> categoriesUI;

  using MobilePaginatorPage::InitPage;
  void InitPage(const List<Category>& incoming) override { OnCategoriesReceived(incoming); }
  virtual void OnCategoriesReceived(const List<Category>& incoming);
  virtual void UpdateCategories(const List<Category>& incoming) = 0;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  bool Differs(const List<Category>& incoming) const;
};

template <class T>
class CategoryGallery : public CategoryGalleryBase {
 public:
  List<T> audiovisuals;
};

class CategoryVideosGallery : public CategoryGallery<Video> {
 public:
  engine::Ref<FeaturedVideosUI> FeaturedVideos;

  void InitPage(const List<Category>& incoming) override;
  using MobilePaginatorPage::InitPage;
  void UpdateCategories(const List<Category>& incoming) override;
  void OnVideosReceived(const List<Video>& videos);
  List<Video> GetFeaturedVideos(const List<Video>& videos) const;
  static List<Video> SortType(const List<Video>& videos);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

class CategoryEnvironmentGallery : public CategoryGallery<Image360> {
 public:
  void InitPage(const List<Category>& incoming) override;
  using MobilePaginatorPage::InitPage;
  void UpdateCategories(const List<Category>& incoming) override;
};

}  // namespace OrvoMobilePlayer::UI
