// Taking a picture with the device camera: the path arrives later in a polled field, a PNG copy goes to an album.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class AccessCamera : public engine::Component {
 public:
  static inline engine::Ref<AccessCamera> instance;
  static AccessCamera* Instance() { return instance.Get(); }

  std::string filepath;
  bool gotfilepath = false;
  // The text of a new random GUID; tests set their own.
  std::function<std::string()> newGuid;

  engine::Routine CaptureImage();
  // Up to 13 decimal digits of a new GUID, never starting with 0.
  std::string randomgen();

 protected:
  void Awake() override;

 private:
  void OnPicture(const std::optional<std::string>& path);
};
