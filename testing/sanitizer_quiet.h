// Marks what system libraries allocate for the process's life as no leak, in sanitized builds.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testing_support {

// While one lives, the leak checker ignores this thread's allocations (SDL, D-Bus, Mesa set-up).
class SanitizerQuietScope {
 public:
  SanitizerQuietScope() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
  }
  ~SanitizerQuietScope() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }
  SanitizerQuietScope(const SanitizerQuietScope&) = delete;
  SanitizerQuietScope& operator=(const SanitizerQuietScope&) = delete;
};

// Keeps the GL driver loaded to the process's end, so the leak checker can name what it keeps.
void KeepSystemLibrariesLoaded();

}  // namespace testing_support
