/*
 * Plays the sprites of one asset folder in a loop on an image. Start shows the image, loads the
 * frames and launches the Frames coroutine, which ends once the image is gone or if there are no
 * frames.
 */
#include "phone/framework/ui_animation.h"

#include "engine/data/assets.h"
#include "engine/data/fields.h"

namespace OrvoMobilePlayer::UI {

void Variable::Fields(engine::FieldVisitor& v) {
  v.Field("spriteName", spriteName);
  v.Field("deltaTime", deltaTime);
}

void UI_Animation::Show(bool show) {
  if (auto* picture = image.Get()) picture->SetEnabled(show);
}

void UI_Animation::Start() {
  if (!image) return;
  Show(true);
  spriteArray = engine::Assets::Current().LoadAll<engine::Sprite>(variable.spriteName);
  StartRoutine(Frames());
}

engine::Routine UI_Animation::Frames() {
  std::size_t index = 0;
  co_await engine::Seconds(variable.deltaTime);
  while (true) {
    // The image is looked up again after each wait, because it may have been destroyed in the
    // meantime.
    engine::Image* picture = image.Get();
    if (picture == nullptr || spriteArray.empty()) co_return;
    if (!picture->enabled()) {
      co_await engine::NextFrame();
      continue;
    }
    picture->sprite = spriteArray[index];
    // With 3 frames the index runs 0, 1, 2, 0.
    index = (index + 1) % spriteArray.size();
    co_await engine::Seconds(variable.deltaTime);
  }
}

void UI_Animation::Fields(engine::FieldVisitor& v) {
  v.Field("variable", variable);
  v.Field("image", image);
}

}  // namespace OrvoMobilePlayer::UI
