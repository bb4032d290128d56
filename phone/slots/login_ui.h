// The sign-in screen's part the hub and the bars hear: its guest entry and its two forms' openers.
// The screen itself (forms, registration, loader) comes with the account screens.
#pragma once

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "foundation/custom_event.h"

namespace OrvoMobilePlayer::UI {

class LoginUI : public engine::Component {
 public:
  static inline engine::Ref<LoginUI> instance;
  static LoginUI* Instance() { return instance.Get(); }
  static constinit inline CustomEvent<> OnSkipEvent;

  // The skip button: go on as a guest.
  void OnSkipClick() { OnSkipEvent.Invoke(); }
  virtual void OnRegisterClick() { engine::Log::Info("OnRegisterClick"); }
  virtual void OnLoginClick() { engine::Log::Info("OnLoginClick"); }

  void Fields(engine::FieldVisitor& v) override { v.Operation("OnSkipClick", this, &LoginUI::OnSkipClick); }

 protected:
  void Awake() override {
    if (!instance) instance = engine::Ref<LoginUI>(this);
  }
};

}  // namespace OrvoMobilePlayer::UI
