// The configuration's settings of the front ends' components, read and checked, then handed to them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/app_configuration.h"
#include "phone/upload/upload_mail.h"

namespace engine {
class Scene;
}

namespace orvovr::app {

struct FrontEndSettings {
  std::string webPlayer;  // the share links' base; empty: the sheets' own
  std::string answers;    // the questionnaire answers' web app; empty: the scene's
  std::string broadcast;  // empty: the discovery's own
  std::optional<std::int32_t> discoveryPort;
  std::optional<std::int32_t> syncPort;
  // Set only when the configuration names every mail setting that has no default.
  std::optional<OrvoMobilePlayer::UI::MailSettings> mail;
  std::string mailPasswordSecret = OrvoMobilePlayer::UI::kMailPasswordSecret;
  // What stays at its default and why, for the console.
  std::vector<std::string> notices;

  // Nothing (and `error`) when a value cannot be used.
  static std::optional<FrontEndSettings> Read(const AppConfiguration& configuration, std::string& error);

  // Sets the values on the scene's components before they wake; the mail account's password comes
  // from the secret store. What cannot be done is added to `notices`.
  void Apply(engine::Scene& scene);
};

}  // namespace orvovr::app
