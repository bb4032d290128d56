// Shader programs and the GL objects the renderers own.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/render/gl.h"

namespace engine::render {

// A linked vertex + fragment program; logs and stays invalid when the sources do not build.
class GlProgram {
 public:
  GlProgram(const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool valid() const { return program_ != 0; }
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

// A vertex array with one buffer of interleaved floats, refilled per draw.
class GlQuadBuffer {
 public:
  // `layout` lists the float count of each attribute, in order.
  explicit GlQuadBuffer(std::initializer_list<int> layout);
  ~GlQuadBuffer();
  GlQuadBuffer(const GlQuadBuffer&) = delete;
  GlQuadBuffer& operator=(const GlQuadBuffer&) = delete;

  // Draws `vertexCount` vertices (triangles) from `data`.
  void Draw(const float* data, int vertexCount);

 private:
  GLuint vao_ = 0, vbo_ = 0;
  int stride_ = 0;
};

}  // namespace engine::render
