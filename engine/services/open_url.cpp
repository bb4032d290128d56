/*
 * Checks that an address is http or https and free of control characters, then starts the opener
 * with the address as its one argument. A detached thread waits for the child, so true means only
 * that the program started, not that a page was shown.
 */
#include "engine/services/open_url.h"

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include <string>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace engine {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() > prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

bool IsWebAddress(std::string_view url) {
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
  for (char c : url) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text
    // would be refused.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

bool OpenUrlInBrowser(std::string_view url, const char* opener) {
  if (!IsWebAddress(url)) {
    Log::Warning("Only http and https addresses are opened in the browser");
    return false;
  }
  std::string program(opener);
  std::string address(url);
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("The browser could not be started");
    return false;
  }
  // The opener returns quickly; reap it so it leaves no zombie behind.
  std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
  return true;
}

}  // namespace engine
