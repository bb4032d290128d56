// The events and instance slots of the phone screens built in later steps (player view, map, sync
// screen, uploads), so the hub and the bars can subscribe to them now. Each screen's own step fills
// its class in; until then no instance exists and nothing is raised.
#pragma once

#include "engine/core/component.h"
#include "foundation/custom_event.h"
#include "phone/framework/catalogue_types.h"
#include "phone/sync/sync_host_ui.h"

namespace OrvoMobilePlayer::UI {

// The player view.
class UIPlayerEnvironmentController : public engine::Component {
 public:
  static inline engine::Ref<UIPlayerEnvironmentController> instance;
  static constinit inline CustomEvent<std::shared_ptr<Video>> OnGotoVideoGallery;
  bool isSynced = false;
  CustomEvent<> BackFromPlayer;
};

// The map of located items.
class MapGalleryUI : public engine::Component {
 public:
  static constinit inline CustomEvent<std::shared_ptr<Video>> GoMarkerVideoSelected;
  static constinit inline CustomEvent<std::shared_ptr<Image360>> GoMarkerEnvironmentSelected;
  static constinit inline CustomEvent<bool> MarkerSelected;
};

// The upload form.
class UploadContent : public engine::Component {
 public:
  static inline engine::Ref<UploadContent> instance;
  CustomEvent<> uploadsuccessful;
  CustomEvent<> updatesuccessful;
};

// The user's uploaded items.
class UploadedFilesUI : public engine::Component {
 public:
  static inline engine::Ref<UploadedFilesUI> Instance;
  static constinit inline CustomEvent<std::shared_ptr<Image360>> OnImageSavedSelect;
};

}  // namespace OrvoMobilePlayer::UI
