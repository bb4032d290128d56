/*
 * Works out the screen class, orientation and memory size in Awake and leaves them in static
 * members, so scripts can read them without holding the controller. Start then invokes
 * goResponsive, whose listeners rely on the results of Awake being in place. The borders between
 * classes belong to ClassifyQuotient; ClassNumber only shifts its result to the numbering used by
 * these scripts.
 */
#include "playback/ui_kit/responsive_device_controller.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

#include <string>

#include "engine/core/log.h"
#include "engine/ui/screen.h"
#include "foundation/scene_component_extensions.h"
#include "foundation/text_format.h"
#include "playback/ui_kit/responsive_device_info.h"

namespace KestrionCommons::Utils {

namespace {

std::int32_t SystemMemoryMegabytes() {
  // sysconf gives -1 when it cannot tell, and the current memorySize then stands.
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return deviceInfoController::memorySize;
  // Widened before multiplying, since a 32-bit long could overflow: 1048576 pages of 4096 bytes
  // give 4096.
  return static_cast<std::int32_t>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

}  // namespace

std::int32_t deviceInfoController::ClassNumber(float x) {
  // The enum starts at 0: a quotient of 0.5625 is _9x16, value 2, so class 3.
  return static_cast<std::int32_t>(KRResponsiveLib::ClassifyQuotient(x)) + 1;
}

bool deviceInfoController::internetConnection() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK)) {
      reachable = true;
      // Leaves the loop instead of returning, because the list must still be freed.
      break;
    }
  }
  freeifaddrs(list);
  return reachable;
}

void deviceInfoController::Awake() {
  // A duplicate is marked for destruction here but runs on, so it refreshes the statics too.
  ExtensionMethods::makeSingleton(*this, instance, sceneObject(), true);
  deviceIs_android = true;
  const int width = engine::Screen::width();
  const int height = engine::Screen::height();
  // A square screen keeps the portrait default, with a quotient of 1 and so class 1.
  if (width > height) portraitMode = false;
  const float x = portraitMode ? static_cast<float>(width) / static_cast<float>(height)
                               : static_cast<float>(height) / static_cast<float>(width);
  aspectRatio = ClassNumber(x);
  memorySize = SystemMemoryMegabytes();
  // Neither macOS nor Windows here: deviceType keeps its value.
  engine::Log::Info(orvo::text::FormatGeneral(x) + " aspect ratio: " + std::to_string(aspectRatio) +
                    " Portrait Mode: " + engine::Log::Bool(portraitMode));
}

void deviceInfoController::Start() {
  if (goResponsive.ListenerCount() > 0) goResponsive.Invoke();
}

void deviceInfoController::Fields(engine::FieldVisitor& v) {
  v.Field("forceDevice", forceDevice);
  v.Field("internetDisconnected", internetDisconnected);
  v.Field("TextureQualityMedium", TextureQualityMedium);
  v.Field("connectedToConsoleProfile", connectedToConsoleProfile);
}

}  // namespace KestrionCommons::Utils
