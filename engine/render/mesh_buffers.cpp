/*
 * Copies a mesh into one interleaved vertex buffer and one index buffer, and draws its sub-meshes
 * as ranges of the latter. The constructor fixes the vertex layout once, Upload replaces the
 * contents, and DrawSubMesh uses the ranges of the last Upload. The cache keys buffers by mesh
 * address and uploads on the first Get after an EndFrame, so EndFrame has to close a frame before
 * a changed mesh is read again.
 */
#include "engine/render/mesh_buffers.h"

#include <cstdint>

#include "engine/world/mesh.h"

namespace engine::render {

namespace {

constexpr int kFloatsPerVertex = 9;  // position 3, uv 2, colour 4

}  // namespace

MeshBuffers::MeshBuffers() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers this binding, so Upload and DrawSubMesh get the index buffer back
  // by binding vao_ alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  const GLsizei stride = kFloatsPerVertex * static_cast<GLsizei>(sizeof(float));
  const int sizes[] = {3, 2, 4};
  // Counted in floats: the attributes start at 0, 3 and 5, which is bytes 0, 12 and 20 of a
  // 36-byte vertex.
  std::uintptr_t offset = 0;
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += static_cast<std::uintptr_t>(sizes[i]);
  }
  glBindVertexArray(0);
}

MeshBuffers::~MeshBuffers() {
  glDeleteBuffers(1, &ebo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void MeshBuffers::Upload(const Mesh& mesh) {
  const auto& positions = mesh.vertices();
  const auto& uvs = mesh.uv();
  const auto& colours = mesh.colors();
  std::vector<float> data;
  data.reserve(positions.size() * kFloatsPerVertex);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    // An empty UV or colour list gets a default; a filled one is read at each vertex index, so it
    // must be as long as the positions.
    const Vector2 uv = uvs.empty() ? Vector2{} : uvs[i];
    const Color c = colours.empty() ? Color::white() : colours[i];
    data.insert(data.end(), {positions[i].x, positions[i].y, positions[i].z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  std::vector<std::uint32_t> indices;
  ranges_.clear();
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const auto& triangles = mesh.GetTriangles(s);
    // The start is the index count so far: sub-meshes of 6 and 3 indices give {0, 6} and {6, 3}.
    ranges_.push_back({static_cast<int>(indices.size()), static_cast<int>(triangles.size())});
    for (std::int32_t index : triangles) indices.push_back(static_cast<std::uint32_t>(index));
  }
  glBindVertexArray(vao_);
  // Unlike the index buffer, the array buffer binding is not part of the vertex array and must be
  // set here.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STREAM_DRAW);
  glBindVertexArray(0);
}

void MeshBuffers::DrawSubMesh(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount() || ranges_[static_cast<std::size_t>(subMesh)].count == 0) return;
  const Range& r = ranges_[static_cast<std::size_t>(subMesh)];
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::uintptr_t>(r.first) * sizeof(std::uint32_t)));
  glBindVertexArray(0);
}

const MeshBuffers& MeshBufferCache::Get(const Mesh& mesh) {
  Entry& entry = entries_[&mesh];
  if (!entry.usedThisFrame) {
    entry.buffers.Upload(mesh);
    entry.usedThisFrame = true;
  }
  return entry.buffers;
}

void MeshBufferCache::EndFrame() {
  // A mesh not drawn this frame may be gone, and its address reused by another.
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.usedThisFrame) {
      it = entries_.erase(it);
    } else {
      it->second.usedThisFrame = false;
      ++it;
    }
  }
}

}  // namespace engine::render
