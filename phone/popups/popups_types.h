// Names the popup and questionnaire components of the phone scene.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace OrvoMobilePlayer::UI {

// Each name once: an app may have registered the shared core's popups already.
void RegisterPhonePopupTypes(engine::TypeRegistry& r);

}  // namespace OrvoMobilePlayer::UI
