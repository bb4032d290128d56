// The events and instance slots of the upload screens, so the hub and the bars can subscribe to them
// now. Those screens fill their classes in; until then no instance exists and nothing is raised.
#pragma once

#include "engine/core/component.h"
#include "foundation/custom_event.h"
#include "phone/framework/catalogue_types.h"
#include "phone/map/map_gallery_ui.h"
#include "phone/player/ui_player_environment_controller.h"
#include "phone/sync/sync_host_ui.h"

namespace OrvoMobilePlayer::UI {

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
