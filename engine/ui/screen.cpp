#include "engine/ui/screen.h"

#include "engine/ui/system.h"

namespace engine {

int Screen::width() { return static_cast<int>(UiSystem::Current().screenSize().x); }
int Screen::height() { return static_cast<int>(UiSystem::Current().screenSize().y); }
float Screen::dpi() { return UiSystem::Current().dpi(); }
void Screen::SetResolution(int width, int height) {
  UiSystem::Current().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

}  // namespace engine
