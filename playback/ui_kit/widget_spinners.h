#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/data/fields.h"
#include "engine/ui/graphic.h"

// Loading spinners: objects that turn about the screen's normal, smoothly or in steps, and an arc
// whose fill follows its object's turn.

// Fill = |z rotation / 360 - 0.5|: 0.5 at 0 degrees, 0 at 180, so a turning arc grows and shrinks.
class FLFillAmount : public engine::Component {
 public:
  engine::Ref<engine::Image> targetImage;

 protected:
  void Start() override;
  void Update() override;
};

// Turns clockwise on the screen (about the negative forward axis) at `rotateSpeed` degrees a second.
class FLRotate : public engine::Component {
 public:
  float rotateSpeed = 300;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
};

// Jumps by `skipAngle` degrees clockwise every `skipTime` seconds, without end.
class FLRotateSkip : public engine::Component {
 public:
  float skipTime = 0.1f;
  float skipAngle = 45;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  engine::Routine Skip();
};
