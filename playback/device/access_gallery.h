// Picking a PNG picture from the device gallery: the path arrives later in a polled field.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

class AccessGallery : public engine::Component {
 public:
  static inline engine::Ref<AccessGallery> instance;
  static AccessGallery* Instance() { return instance.Get(); }

  std::string filepath;
  bool filepathreceived = false;

  // Opens the picker and returns the previous pick; the new one comes later in `filepath`.
  std::string PickImage();

 protected:
  void Awake() override { instance = engine::Ref<AccessGallery>(this); }
};
