#include "engine/services/share.h"

#include <SDL2/SDL.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

void DesktopShareSheet::ShareText(const std::string& text) {
  // A window exists exactly when SDL's video part is up and holds a window.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentWindow() != nullptr) {
    if (SDL_SetClipboardText(text.c_str()) == 0) {
      Log::Info("Shared to the clipboard");
      return;
    }
    Log::Warning(std::string("The clipboard refused the shared text: ") + SDL_GetError());
  }
  Log::Info("Shared: " + text);
}

Share& Share::Current() { return Engine::Current().Extension<Share>(); }

ShareSheet& Share::sheet() {
  if (!sheet_) sheet_ = std::make_unique<DesktopShareSheet>();
  return *sheet_;
}

}  // namespace engine
