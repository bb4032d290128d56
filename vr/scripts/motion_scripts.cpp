/*
 * Runs small independent components from their own fields: a beam turns, an object wanders, a line
 * follows its points and a texture scrolls, each in its own Update. The rover script instead waits
 * for a completion event and then enables a component on another object. They share no state.
 */
#include "vr/scripts/motion_scripts.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/world/material.h"
#include "foundation/behaviours/rotations.h"
#include "vr/scripts/completed_assembling.h"

using engine::Vector3;

void beamRotator::Fields(engine::FieldVisitor& v) {
  v.Field("degreesPerSecond", degreesPerSecond);
  v.Field("rotationAxis", rotationAxis);
}

void beamRotator::Update() {
  // Scaled by frame time: 60 degrees per second gives 30 degrees in half a second. A tilted object
  // turns about its tilted axis.
  transform().Rotate(rotationAxis, degreesPerSecond * engine::Time::deltaTime(), engine::Space::Self);
}

void RoverAutoRotateStart::Start() {
  // Looked up once, so the rover has to have set instance before this Start runs.
  if (CompletedAssemblingRover* rover = CompletedAssemblingRover::instance.Get()) {
    rover->Rovercompleted.AddListener(this, &RoverAutoRotateStart::OnRoverCompleted);
  } else {
    engine::Log::Warning("RoverAutoRotateStart found no CompletedAssemblingRover: the rover will not turn");
  }
}

void RoverAutoRotateStart::OnRoverCompleted() {
  if (!Autorotateobject) return;
  if (auto* rotation = Autorotateobject->GetComponent<KestrionCommons::Utils::AutoRotation>()) rotation->SetEnabled(true);
}

RandomMove::RandomMove() : engine_(std::random_device{}()) {
  // The lambda is tied to this object's engine_. The distribution needs low <= high, so
  // velocidadMax must not be negative.
  random = [this](float low, float high) { return std::uniform_real_distribution<float>(low, high)(engine_); };
}

void RandomMove::Fields(engine::FieldVisitor& v) {
  v.Field("velocidadMax", velocidadMax);
  v.Field("xMax", xMax);
  v.Field("zMax", zMax);
  v.Field("xMin", xMin);
  v.Field("zMin", zMin);
}

void RandomMove::Start() {
  x = random(-velocidadMax, velocidadMax);
  z = random(-velocidadMax, velocidadMax);
}

void RandomMove::Update() {
  tiempo += engine::Time::deltaTime();
  const Vector3 local = transform().localPosition();
  // Tests the position before this frame's move, so an edge can be passed by one step. With xMax 1
  // and local x 1.05, the new x is drawn from -velocidadMax to 0.
  if (local.x > xMax) {
    x = random(-velocidadMax, 0);
    tiempo = 0;
  } else if (local.x < xMin) {
    x = random(0, velocidadMax);
    tiempo = 0;
  }
  if (local.z > zMax) {
    z = random(-velocidadMax, 0);
    tiempo = 0;
  } else if (local.z < zMin) {
    z = random(0, velocidadMax);
    tiempo = 0;
  } else if (tiempo > 1) {
    // A turn at an x edge has just set tiempo to 0, so this fresh draw cannot undo it in the same
    // frame.
    x = random(-velocidadMax, velocidadMax);
    z = random(-velocidadMax, velocidadMax);
    tiempo = 0;
  }
  transform().SetLocalPosition(local + Vector3{x, 0, z});
}

void PointRenderer::Fields(engine::FieldVisitor& v) {
  v.Field("points", points);
  v.Field("lineRenderer", lineRenderer);
}

void PointRenderer::Update() {
  if (points.empty() || !lineRenderer) return;
  std::vector<Vector3> positions;
  positions.reserve(points.size());
  for (const auto& point : points) {
    // Empty entries are left out, and the line joins their neighbours directly.
    if (point) positions.push_back(point->transform().position());
  }
  lineRenderer->SetPositions(std::move(positions));
}

void uvAnimation::Fields(engine::FieldVisitor& v) {
  v.Field("scrollSpeed", scrollSpeed);
  v.Field("directionX", directionX);
  v.Field("directionY", directionY);
}

void uvAnimation::Update() {
  if (!rend || (!directionX && !directionY)) return;
  std::shared_ptr<engine::Material> material = rend->material();
  if (!material) return;
  // Taken from the total time, not added up per frame: at speed 0.5 the offset after 4 s is 2. A
  // direction that is off is written as 0.
  const float t = engine::Time::time() * scrollSpeed;
  material->SetTextureOffset(engine::Material::kMainTexture, {directionX ? t : 0, directionY ? t : 0});
}
