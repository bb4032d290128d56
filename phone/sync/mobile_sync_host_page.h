// The sync screen as a page of the phone hub: the hub hands it the videos marked for sync.
#pragma once

#include "phone/framework/mobile_paginator_page.h"
#include "phone/sync/sync_host_ui.h"

namespace OrvoMobilePlayer::UI {

class MobileSyncHostPage : public MobilePaginatorPage {
 public:
  engine::Ref<SyncHostUI> synchostUI;

  using MobilePaginatorPage::InitPage;

  void InitPage(const List<Video>& videos) override {
    if (auto* screen = synchostUI.Get()) screen->InitializeVideos(videos);
  }
  void Fields(engine::FieldVisitor& v) override {
    MobilePaginatorPage::Fields(v);
    v.Field("synchostUI", synchostUI);
  }
};

}  // namespace OrvoMobilePlayer::UI
