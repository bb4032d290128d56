// The events and instance slots of the phone screens built in later steps (sync screen,
// uploads), so the hub and the bars can subscribe to them now. Each screen's own step fills
// its class in; until then no instance exists and nothing is raised.
#pragma once

#include "engine/core/component.h"
#include "foundation/custom_event.h"
#include "phone/framework/catalogue_types.h"
#include "phone/map/map_gallery_ui.h"
#include "phone/player/ui_player_environment_controller.h"

namespace OrvoMobilePlayer::UI {

// The phone's sync screen.
class SyncHostUI : public engine::Component {
 public:
  static constinit inline CustomEvent<> SyncHostStateChanged;
  static constinit inline CustomEvent<std::shared_ptr<Video>> SyncHostOpenVideoDetail;
  static constinit inline CustomEvent<> AboutPressed;
  static constinit inline CustomEvent<> SyncHostButtonPressed;
  static inline bool syncing = false;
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
