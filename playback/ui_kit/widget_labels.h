#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

// Shows the speed of each connectivity probe, "0 kb/s" until the first one.
class ShowKbps : public engine::Component {
 public:
  engine::Ref<engine::StyledText> kbps;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void Show(double speed);
};

// Appends "v" and the application's version to its label's text.
class AppVersion : public engine::Component {
 public:
  engine::Ref<engine::StyledText> version;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};
