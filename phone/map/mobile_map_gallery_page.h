// The map page's adapter: hands the hub's located items to the map and closes the card when hidden.
#pragma once

#include "phone/framework/mobile_paginator_page.h"
#include "phone/map/map_gallery_ui.h"

namespace OrvoMobilePlayer::UI {

class MobileMapGalleryPage : public MobilePaginatorPage {
 public:
  engine::Ref<MapGalleryUI> mapGallery;

  using MobilePaginatorPage::InitPage;
  void InitPage(const List<AudioVisual>& items) override;
  void HidePage() override;

 protected:
  void Awake() override;
};

}  // namespace OrvoMobilePlayer::UI
