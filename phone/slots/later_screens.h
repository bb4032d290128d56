// The events and instance slots of the phone screens built in later steps (player view, map, sync
// screen, uploads), so the hub and the bars can subscribe to them now. Each screen's own step fills
// its class in; until then no instance exists and nothing is raised.
#pragma once

#include "engine/core/component.h"
#include "foundation/custom_event.h"
#include "phone/framework/catalogue_types.h"
#include "phone/upload/upload_content.h"
#include "phone/upload/uploaded_files_ui.h"

namespace OrvoMobilePlayer::UI {

// The player view.
class UIPlayerEnvironmentController : public engine::Component {
 public:
  static inline engine::Ref<UIPlayerEnvironmentController> instance;
  static constinit inline CustomEvent<std::shared_ptr<Video>> OnGotoVideoGallery;
  CustomEvent<> BackFromPlayer;
};

// The map of located items.
class MapGalleryUI : public engine::Component {
 public:
  static constinit inline CustomEvent<std::shared_ptr<Video>> GoMarkerVideoSelected;
  static constinit inline CustomEvent<std::shared_ptr<Image360>> GoMarkerEnvironmentSelected;
  static constinit inline CustomEvent<bool> MarkerSelected;
};

// The phone's sync screen.
class SyncHostUI : public engine::Component {
 public:
  static constinit inline CustomEvent<> SyncHostStateChanged;
  static constinit inline CustomEvent<std::shared_ptr<Video>> SyncHostOpenVideoDetail;
  static constinit inline CustomEvent<> AboutPressed;
  static constinit inline CustomEvent<> SyncHostButtonPressed;
  static inline bool syncing = false;
};

}  // namespace OrvoMobilePlayer::UI
