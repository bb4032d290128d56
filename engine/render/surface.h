// How a material is drawn: its picture (a texture or a video's planes), placement, colour and stereo packing.
#pragma once

#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/gl.h"

namespace engine {
class Material;
class MediaPlayer;
}

namespace engine::render {

class VideoPlanes;

// Materials of this shader show an equirectangular picture on the inside of their mesh, looked up per
// pixel from the direction of the point seen (from the mesh's centre), so the sphere has no facets and
// no seam. Other shaders draw the mesh's UVs, unlit.
inline constexpr std::string_view kPanoramaShader = "Skybox/360";

// Which eye sees which part of a picture that holds two. A packed picture seen without two eyes shows
// its left eye's part.
enum class Packing { Mono, TopBottom, LeftRight };

// The packing a material asks for: the keywords "STEREO_TOP_BOTTOM", "STEREO_LEFT_RIGHT" or "STEREO_NONE"
// when one is enabled, else its float "Stereo Mode" (1 top-bottom, 2 left-right, anything else mono).
// A mono material showing a video takes the video's own packing.
Packing PackingOf(const Material& material, const MediaPlayer* video);

// What one draw samples: an RGBA texture, or a video's planes converted by the shader.
struct Surface {
  GLuint texture = 0;
  const VideoPlanes* planes = nullptr;
  int width = 1, height = 1;  // texels of the picture's coarsest plane, for staying inside an eye's part
  Vector2 scale{1, 1};
  Vector2 offset{0, 0};
  Color color = Color::white();
  Packing packing = Packing::Mono;
  bool panorama = false;

  bool translucent() const { return color.a < 1; }
};

}  // namespace engine::render
