// Small motion scripts of the scenario props: rotating beams, a rover that turns once assembled, wandering
// animals, lines through points and scrolling textures.
#pragma once

#include <functional>
#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/math/vector3.h"
#include "engine/world/line_renderer.h"
#include "engine/world/renderer.h"

// Turns about its axis in its own space.
class beamRotator : public engine::Component {
 public:
  float degreesPerSecond = 60;
  engine::Vector3 rotationAxis = engine::Vector3::up();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override { rotationAxis = rotationAxis.normalized(); }
  void Update() override;
};

// Switches on the turning of its object when the rover is assembled.
class RoverAutoRotateStart : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Autorotateobject;

  void Fields(engine::FieldVisitor& v) override { v.Field("Autorotateobject", Autorotateobject); }

 protected:
  void Start() override;

 private:
  void OnRoverCompleted();
};

// Wanders inside a rectangle of its local x and z, moving by a random offset every frame (not scaled by
// time) and choosing a new one every second or at the edges.
class RandomMove : public engine::Component {
 public:
  float velocidadMax = 0, xMax = 0, zMax = 0, xMin = 0, zMin = 0;
  float x = 0, z = 0;
  float tiempo = 0;
  // A number in [low, high]; tests replace it.
  std::function<float(float low, float high)> random;

  RandomMove();
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  std::mt19937 engine_;
};

// Draws its line through the points' world positions.
class PointRenderer : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> points;
  engine::Ref<engine::LineRenderer> lineRenderer;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
};

// Scrolls the main texture of its renderer by scrollSpeed per second of game time, along x, y or both.
class uvAnimation : public engine::Component {
 public:
  float scrollSpeed = 0.5f;
  bool directionX = true;
  bool directionY = false;
  engine::Ref<engine::Renderer> rend;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override { rend = GetComponent<engine::Renderer>(); }
  void Update() override;
};
