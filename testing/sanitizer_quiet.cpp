#include "testing/sanitizer_quiet.h"

#include <dlfcn.h>

#include <initializer_list>

// What the GL driver and D-Bus keep until the process ends is theirs, not the engine's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:swrast_dri.so\nleak:libGLX_mesa.so\nleak:libLLVM\n";
}

namespace testing_support {

void KeepSystemLibrariesLoaded() {
  for (const char* library : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
    dlopen(library, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

}  // namespace testing_support
