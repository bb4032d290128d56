/*
 * Draws a 360 picture by covering the viewport with one triangle and working out, for each pixel,
 * the direction looked in and the point of the picture there. Draw turns the view into uniforms,
 * picks the eye's part of a packed picture, binds either the RGBA texture or the video planes, and
 * issues the draw. The viewport has to be set beforehand.
 */
#include "engine/render/panorama_renderer.h"

#include <cmath>

#include "engine/render/video_planes.h"

namespace engine::render {

namespace {

// The corners (-1, -1), (3, -1) and (-1, 3) make a triangle that contains the whole viewport
// square, so no vertex buffer is needed.
const char* kVertex = R"(#version 330 core
out vec2 ndc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  ndc = p;
  gl_Position = vec4(p, 0.0, 1.0);
})";

// The ray is built looking along +z, then turned by pitch and by yaw, in that order. With both at
// 0 the centre pixel's ray is (0, 0, 1) and lands on uv (0.5, 0.5); a yaw of 90 degrees turns it
// to (1, 0, 0), and u becomes 0.75. Here v grows downwards from the picture's top.
const char* kFragment = R"(#version 330 core
in vec2 ndc;
out vec4 colour;
uniform float yaw, pitch, tanHalf, aspect;
uniform int source;        // 0 RGBA, 1 three planes, 2 luma + chroma
uniform vec4 part;         // the eye's part of the picture: u0, v0, du, dv
uniform sampler2D picture, planeY, planeU, planeV;
uniform mat3 yuvMatrix;
uniform vec3 yuvOffset;
const float PI = 3.14159265358979;
vec3 Sample(vec2 uv) {
  if (source == 0) return texture(picture, uv).rgb;
  float y = texture(planeY, uv).r;
  vec2 c = source == 2 ? texture(planeU, uv).rg : vec2(texture(planeU, uv).r, texture(planeV, uv).r);
  return clamp(yuvMatrix * (vec3(y, c) - yuvOffset), 0.0, 1.0);
}
void main() {
  vec3 d = normalize(vec3(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0));
  float cp = cos(pitch), sp = sin(pitch);
  d = vec3(d.x, d.y * cp - d.z * sp, d.y * sp + d.z * cp);
  float cy = cos(yaw), sy = sin(yaw);
  d = vec3(d.x * cy + d.z * sy, d.y, -d.x * sy + d.z * cy);
  vec2 uv = vec2(0.5 + atan(d.x, d.z) / (2.0 * PI), 0.5 - asin(clamp(d.y, -1.0, 1.0)) / PI);
  if (part.z < 1.0 || part.w < 1.0) {
    // Stay half a texel inside the eye's part, so the other eye's picture never bleeds in.
    vec2 texel = 0.5 / vec2(source == 0 ? textureSize(picture, 0) : textureSize(planeY, 0));
    uv = clamp(uv, texel / part.zw, 1.0 - texel / part.zw);
  }
  colour = vec4(Sample(part.xy + uv * part.zw), 1.0);
})";

}  // namespace

PanoramaRenderer::PanoramaRenderer() : program_(kVertex, kFragment) {
  // It holds no attributes, but a core profile draws nothing without a bound vertex array.
  glGenVertexArrays(1, &vao_);
  program_.Use();
  glUniform1i(program_.Uniform("picture"), 0);
  glUniform1i(program_.Uniform("planeY"), 1);
  glUniform1i(program_.Uniform("planeU"), 2);
  glUniform1i(program_.Uniform("planeV"), 3);
}

PanoramaRenderer::~PanoramaRenderer() { glDeleteVertexArrays(1, &vao_); }

void PanoramaRenderer::Draw(const View& view, PanoramaPacking packing, Eye eye, bool stereo, float aspect,
                            GLuint texture, const VideoPlanes* planes) {
  if (!program_.valid()) return;
  constexpr float kRadians = 3.14159265358979f / 180.0f;
  program_.Use();
  glUniform1f(program_.Uniform("yaw"), view.yaw * kRadians);
  glUniform1f(program_.Uniform("pitch"), view.pitch * kRadians);
  // Half the vertical angle: 60 degrees gives tan 30, about 0.577, and the shader widens x by the
  // aspect.
  glUniform1f(program_.Uniform("tanHalf"), std::tan(view.fieldOfView * kRadians / 2));
  glUniform1f(program_.Uniform("aspect"), aspect);
  // Without two eyes a packed picture shows its left eye.
  const bool second = stereo && eye == Eye::Right;
  // Start and size in u and v; the right eye of a top-bottom picture gets {0, 0.5, 1, 0.5}.
  float part[4] = {0, 0, 1, 1};
  if (packing == PanoramaPacking::TopBottom) {
    part[1] = second ? 0.5f : 0.0f;
    part[3] = 0.5f;
  } else if (packing == PanoramaPacking::LeftRight) {
    part[0] = second ? 0.5f : 0.0f;
    part[2] = 0.5f;
  }
  glUniform4fv(program_.Uniform("part"), 1, part);
  int source = 0;
  if (texture == 0 && planes) {
    source = planes->layout() == VideoPlanes::Layout::LumaChroma ? 2 : 1;
    planes->Bind();
    glUniformMatrix3fv(program_.Uniform("yuvMatrix"), 1, GL_FALSE, planes->matrix());
    glUniform3fv(program_.Uniform("yuvOffset"), 1, planes->offset());
  } else {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  glUniform1i(program_.Uniform("source"), source);
  glDisable(GL_BLEND);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace engine::render
