#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

// A button that opens a web page in the browser; the address may be replaced until the click.
class GoToURL : public engine::Component {
 public:
  // The product's information page.
  static constexpr const char* DEFAULT_URL = "https://www.orvovr.com/";

  std::string URL = DEFAULT_URL;
  engine::Ref<engine::Button> button;
  // The program that opens addresses (tests give their own).
  std::string browser = "xdg-open";

  const std::string& Url() const { return URL; }
  void SetUrl(std::string url) { URL = std::move(url); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};
