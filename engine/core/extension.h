// Per-engine services made on first use.
#pragma once

namespace engine {

// A per-engine service (network pump, input, window...), made on first use by Engine::Extension<T>().
class EngineExtension {
 public:
  virtual ~EngineExtension();
  // At the start of every frame, in creation order.
  virtual void PreFrame() {}
  // After the components' FixedUpdate on every fixed step, in creation order.
  virtual void FixedStep() {}
  // In the frame's drawing stage, in creation order.
  virtual void Draw() {}
};

}  // namespace engine
