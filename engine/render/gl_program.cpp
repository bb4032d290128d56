/*
 * Shader sources are turned into a linked program, and vertex data is streamed through one vertex
 * array and buffer per GlQuadBuffer. Failed builds are logged and leave the program name at zero.
 * Construction, drawing and destruction all need a current GL context.
 */
#include "engine/render/gl_program.h"

#include <cstdint>

#include "engine/core/log.h"

namespace engine::render {

namespace {

GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error(std::string("A shader did not compile: ") + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
  // Both stages are compiled before either is checked, so one run logs the errors of both.
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  if (vs && fs) {
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetProgramInfoLog(program_, sizeof log, nullptr, log);
      Log::Error(std::string("A shader program did not link: ") + log);
      glDeleteProgram(program_);
      program_ = 0;
    }
  }
  // A shader attached to a program is only marked here and lives until that program is deleted.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
}

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

GlQuadBuffer::GlQuadBuffer(std::initializer_list<int> layout) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The full stride must be known before the first attribute is set. A layout of {2, 2, 4} gives 8
  // floats, or 32 bytes, with attributes 0, 1 and 2 starting at bytes 0, 8 and 16.
  for (int n : layout) stride_ += n;
  int offset = 0;
  GLuint index = 0;
  for (int n : layout) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, stride_ * static_cast<GLsizei>(sizeof(float)),
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset) * sizeof(float)));
    offset += n;
    ++index;
  }
  glBindVertexArray(0);
}

GlQuadBuffer::~GlQuadBuffer() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void GlQuadBuffer::Draw(const float* data, int vertexCount) {
  glBindVertexArray(vao_);
  // The vertex array does not remember this binding, and glBufferData below writes to whichever
  // buffer is bound.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // `data` must hold vertexCount times stride_ floats. Giving the buffer a fresh store lets
  // earlier draws keep the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount) * stride_ * static_cast<GLsizeiptr>(sizeof(float)),
               data, GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, vertexCount);
  glBindVertexArray(0);
}

}  // namespace engine::render
