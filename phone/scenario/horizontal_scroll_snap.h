// A sideways scroll view that steps one picture at a time with its previous and next buttons.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/scroll.h"
#include "engine/ui/selectable.h"

namespace OrvoMobilePlayer::UI {

class HorizontalScrollSnap : public engine::Component {
 public:
  engine::Ref<engine::ScrollRect> scroll;
  engine::Ref<engine::Button> previousButton, nextButton;

  int CurrentPage() const { return page_; }
  void GoToPage(int page);
  void NextScreen() { GoToPage(page_ + 1); }
  void PreviousScreen() { GoToPage(page_ - 1); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override { GoToPage(0); }

 private:
  int Pages() const;
  int page_ = 0;
};

}  // namespace OrvoMobilePlayer::UI
