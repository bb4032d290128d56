#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/ui/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"

// A row of the upload page's keyword search list; the page fills the label and hears the toggle.
class DropOptions : public engine::Component {
 public:
  engine::Ref<engine::StyledText> label;
  engine::Ref<engine::Toggle> additem;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("label", label);
    v.Field("additem", additem);
  }
};

// A chosen keyword of the upload page; the page reads the label and hears the toggle.
class selectedKeyword : public engine::Component {
 public:
  engine::Ref<engine::StyledText> label;
  engine::Ref<engine::Toggle> removeitem;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("label", label);
    v.Field("removeitem", removeitem);
  }
};

// Progress events (0..1) whose listeners a scene may set.
using OnProgressEvent = engine::UiEvent<float>;
using OnProgressVrEvent = engine::UiEvent<float>;
