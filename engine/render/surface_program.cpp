/*
 * Draws meshes with an unlit shader that samples a texture or video planes and multiplies the
 * result by the tint and the vertex colour. The calls run in order: Begin makes the program
 * current and stores the eye, Set loads one surface and model matrix, the caller draws, and End
 * unbinds the samplers. Set relies on Begin, because uniforms go to the current program and the
 * stored eye picks the half of a packed picture.
 */
#include "engine/render/surface_program.h"

#include "engine/render/video_planes.h"

namespace engine::render {

namespace {

// The untransformed position goes through as local, so a panorama is looked up by direction from
// the mesh's own origin, wherever the model matrix puts it.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 vertexColour;
uniform mat4 model, viewProjection;
out vec3 local;
out vec2 texUv;
out vec4 shade;
void main() {
  local = position;
  texUv = uv;
  shade = vertexColour;
  gl_Position = viewProjection * model * vec4(position, 1.0);
})";

// UVs have v = 1 at the picture's top; textures hold the top row first, so v is turned over to sample.
const char* kFragment = R"(#version 330 core
in vec3 local;
in vec2 texUv;
in vec4 shade;
out vec4 colour;
uniform bool panorama;
uniform vec4 placement;  // scale xy, offset zw
uniform vec4 part;       // the eye's part of the picture: u0, v0, du, dv
uniform vec4 tint;
uniform int source;      // 0 RGBA, 1 three planes, 2 luma + chroma
uniform vec2 pictureSize;
uniform sampler2D picture, planeY, planeU, planeV;
uniform mat3 yuvMatrix;
uniform vec3 yuvOffset;
const float PI = 3.14159265358979;
vec4 Sample(vec2 st) {
  if (source == 0) return texture(picture, st);
  float y = texture(planeY, st).r;
  vec2 c = source == 2 ? texture(planeU, st).rg : vec2(texture(planeU, st).r, texture(planeV, st).r);
  return vec4(clamp(yuvMatrix * (vec3(y, c) - yuvOffset), 0.0, 1.0), 1.0);
}
void main() {
  vec2 st = texUv;
  if (panorama) {
    vec3 d = normalize(local);
    st = vec2(0.5 + atan(d.x, d.z) / (2.0 * PI), 0.5 + asin(clamp(d.y, -1.0, 1.0)) / PI);
  }
  st = st * placement.xy + placement.zw;
  if (part.z < 1.0 || part.w < 1.0) {
    // Stay half a texel inside the eye's part, so the other eye's picture never bleeds in.
    vec2 inset = 0.5 / (pictureSize * part.zw);
    st = part.xy + clamp(fract(st), inset, 1.0 - inset) * part.zw;
  }
  colour = Sample(vec2(st.x, 1.0 - st.y)) * tint * shade;
})";

}  // namespace

SurfaceProgram::SurfaceProgram() : program_(kVertex, kFragment) {
  // glUniform1i writes to the program in use, so this comes first; units 0 to 3 then stay assigned
  // without being set again per draw.
  program_.Use();
  glUniform1i(program_.Uniform("picture"), 0);
  glUniform1i(program_.Uniform("planeY"), 1);
  glUniform1i(program_.Uniform("planeU"), 2);
  glUniform1i(program_.Uniform("planeV"), 3);
  // Sampler objects override a texture's own filter and wrap settings, so one texture can serve a
  // panorama and a tiled mesh.
  glGenSamplers(1, &panoramaSampler_);
  glGenSamplers(1, &tilingSampler_);
  for (GLuint sampler : {panoramaSampler_, tilingSampler_}) {
    // Without mipmaps, the jump of a panorama's u from 1 to 0 cannot pull in a tiny level and show
    // as a line.
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
  }
  // Clamping v keeps the top and bottom rows from blending into each other at the poles.
  glSamplerParameteri(panoramaSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(tilingSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

SurfaceProgram::~SurfaceProgram() {
  glDeleteSamplers(1, &panoramaSampler_);
  glDeleteSamplers(1, &tilingSampler_);
}

void SurfaceProgram::End() {
  // A bound sampler stays on its unit whichever program runs, so other shaders would inherit it.
  for (GLuint unit = 0; unit < 4; ++unit) glBindSampler(unit, 0);
}

void SurfaceProgram::Begin(const Matrix4x4& viewProjection, bool rightEye) {
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("viewProjection"), 1, GL_FALSE, viewProjection.m);
  rightEye_ = rightEye;
}

void SurfaceProgram::Set(const Surface& s, const Matrix4x4& model) {
  glUniformMatrix4fv(program_.Uniform("model"), 1, GL_FALSE, model.m);
  glUniform1i(program_.Uniform("panorama"), s.panorama ? 1 : 0);
  glUniform4f(program_.Uniform("placement"), s.scale.x, s.scale.y, s.offset.x, s.offset.y);
  glUniform4f(program_.Uniform("tint"), s.color.r, s.color.g, s.color.b, s.color.a);
  float part[4] = {0, 0, 1, 1};
  if (s.packing == Packing::TopBottom) {
    // Parts are measured with v = 1 at the top, and the shader turns v over last: the left eye's
    // range 0.5 to 1 becomes 0.5 to 0, the upper half of the stored picture.
    part[1] = rightEye_ ? 0.0f : 0.5f;  // the left eye's half is the top one
    part[3] = 0.5f;
  } else if (s.packing == Packing::LeftRight) {
    part[0] = rightEye_ ? 0.5f : 0.0f;
    part[2] = 0.5f;
  }
  glUniform4fv(program_.Uniform("part"), 1, part);
  // Sizes the inset at an eye's edge: 1000 texels split left-right give 0.5 / (1000 * 0.5) = 0.001
  // of the half, which is half a texel.
  glUniform2f(program_.Uniform("pictureSize"), static_cast<float>(s.width), static_cast<float>(s.height));
  const GLuint sampler = s.panorama ? panoramaSampler_ : tilingSampler_;
  for (GLuint unit = 0; unit < 4; ++unit) glBindSampler(unit, sampler);
  int source = 0;
  if (s.planes) {
    source = s.planes->layout() == VideoPlanes::Layout::LumaChroma ? 2 : 1;
    s.planes->Bind();
    glUniformMatrix3fv(program_.Uniform("yuvMatrix"), 1, GL_FALSE, s.planes->matrix());
    glUniform3fv(program_.Uniform("yuvOffset"), 1, s.planes->offset());
  } else {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.texture);
  }
  glUniform1i(program_.Uniform("source"), source);
}

}  // namespace engine::render
