// The lobby's profile-edit form: user name, first and last name, and the country chosen on the
// country page, saved to the user's record.
#pragma once

#include <memory>

#include "backend/model/media.h"
#include "engine/ui/graphic.h"
#include "foundation/custom_event.h"
#include "headset/lobby/lobby_page.h"
#include "playback/ui_kit/lobby_input_field.h"

namespace KestrionCommons::Lobby {

class LobbyMyProfileEdit : public LobbyPage {
 public:
  using Country = KestrionCommons::Firebase::Model::Country;

  engine::Ref<engine::Button> confirmButton;
  engine::Ref<LobbyInputField> userName, firstName, lastName;
  engine::Ref<engine::Button> location;
  engine::Ref<engine::TextGraphic> countryText, countryPlaceholder;
  CustomEvent<> LocationPressed;
  CustomEvent<> UserUpdated;

  void ShowPage() override;
  void HidePage() override;
  bool FieldErrors() override;
  void SaveUser();
  void OnConfirmUpdate();
  void OnLocationPressed();
  void OnCountrySelected(std::shared_ptr<Country> country);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void ShowCountry(const Country& country);
  ConfirmAction confirm_;
};

}  // namespace KestrionCommons::Lobby
