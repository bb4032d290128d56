#include "headset/detail/detail_pictures.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/data/assets.h"
#include "engine/services/texture.h"

namespace OrvoVRPlayer {
namespace {

// A dark card with a lighter frame, so a missing picture reads as an empty slot.
std::shared_ptr<engine::Sprite> FramedCard(int width, int height) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(width * height * 4));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      const std::uint8_t r = frame ? 70 : 41, g = frame ? 80 : 47, b = frame ? 100 : 62;
      rgba.insert(rgba.end(), {r, g, b, 255});
    }
  }
  return engine::Sprite::Create(std::make_shared<engine::Texture>(width, height, rgba));
}

}  // namespace

void AddDetailPictures() {
  engine::Assets::Current().Add(kDefaultThumb, FramedCard(32, 18));
  engine::Assets::Current().Add(kAuthorDefaultLogo, FramedCard(16, 16));
}

}  // namespace OrvoVRPlayer
