#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "foundation/custom_event.h"

namespace KestrionCommons::Utils {

// The older screen classifier: fills the statics the older responsive scripts read, once per created
// instance, and tells them to apply when its scene starts.
class deviceInfoController : public engine::Component {
 public:
  static inline engine::Ref<deviceInfoController> instance;
  static inline CustomEvent<> goResponsive;
  static inline bool deviceIs_iPhoneX = false;
  static inline bool deviceIs_iPad = false;
  static inline bool deviceIs_iOS = false;
  static inline bool deviceIs_android = false;
  static inline bool portraitMode = true;
  static inline std::int32_t memorySize = 100000;  // MB
  static inline std::int32_t deviceType = 1;
  static inline std::int32_t aspectRatio = 1;

  // Editor values no code reads.
  std::int32_t forceDevice = 0;
  bool internetDisconnected = false;
  bool TextureQualityMedium = false;
  bool connectedToConsoleProfile = false;

  // Whether a network other than the loopback is up (mobile data or a local network).
  static bool internetConnection();
  // The class number 1 to 4 of a quotient (short over long side).
  static std::int32_t ClassNumber(float x);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace KestrionCommons::Utils
