/*
 * Gathers the visible meshes, lines and particle systems into lists once per frame, then replays
 * the lists for each view with sorting and facing worked out from that view's eye. The order is
 * BeginFrame(), Draw() for each camera or eye, then EndFrame(). The lists hold plain pointers to
 * scene objects, mesh buffers and video planes, so these must stay alive until the last Draw();
 * EndFrame() may free planes and therefore comes after it.
 */
#include "engine/render/world_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/media/player.h"
#include "engine/ui/canvas.h"
#include "engine/world/camera.h"
#include "engine/world/line_renderer.h"
#include "engine/world/mesh_renderer.h"
#include "engine/world/particle_system.h"

namespace engine::render {

namespace {

// A mirroring scale turns the triangles' corners around on the screen.
bool Mirrors(const Matrix4x4& m) {
  // The determinant of the upper 3x3 part is negative for an odd number of mirrored axes: scale
  // (-1, 1, 1) gives -1, but (-1, -1, 1) gives 1 and keeps the winding.
  const float det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                    m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
  return det < 0;
}

}  // namespace

// The line buffer's vertex is 3 floats of position, 2 of texture coordinates and 4 of colour.
// DrawLine() and DrawParticles() must both write these nine in that order.
WorldRenderer::WorldRenderer(TextureCache& textures, CanvasRenderer& canvases)
    : textures_(textures), canvases_(canvases), videos_(textures), lineBuffer_({3, 2, 4}) {
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL's default minifying filter needs mipmaps, and none are made here; without this the texture
  // would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // White, opaque inside a disc and fading out over its outer quarter.
  constexpr int kDot = 64;
  // Filling with 255 leaves the colour white everywhere, and only alpha is changed below, so the
  // filtered edge fades without darkening.
  std::vector<uint8_t> dot(kDot * kDot * 4, 255);
  for (int y = 0; y < kDot; ++y) {
    for (int x = 0; x < kDot; ++x) {
      // Texel centres are mapped to -1..1 across the square: column 0 lands at about -0.984 and
      // column 63 at 0.984.
      const float dx = (static_cast<float>(x) + 0.5f) / kDot * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kDot * 2 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      // Alpha is full up to radius 0.75, 128 at 0.875 and 0 from 1 outwards, so the square's
      // corners are clear.
      dot[static_cast<size_t>((y * kDot + x) * 4 + 3)] = static_cast<uint8_t>(std::lround(255 * std::clamp((1 - r) * 4, 0.0f, 1.0f)));
    }
  }
  glGenTextures(1, &dot_);
  glBindTexture(GL_TEXTURE_2D, dot_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kDot, kDot, 0, GL_RGBA, GL_UNSIGNED_BYTE, dot.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

WorldRenderer::~WorldRenderer() {
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &dot_);
}

Surface WorldRenderer::SurfaceOf(const Material& material, MediaPlayer* video) {
  Surface s;
  s.panorama = material.shader() == kPanoramaShader;
  s.color = material.color();
  s.scale = material.mainTextureScale();
  s.offset = material.mainTextureOffset();
  s.packing = PackingOf(material, video);
  // A player without a picture yet returns false, and the material's own texture shows until it
  // has one.
  if (video && videos_.Picture(*video, s)) return s;
  if (auto picture = material.mainTexture()) {
    s.texture = textures_.Get(picture);
    s.width = picture->width();
    s.height = picture->height();
  } else {
    s.texture = white_;
  }
  return s;
}

void WorldRenderer::BeginFrame() {
  opaque_.clear();
  translucent_.clear();
  lines_.clear();
  particles_.clear();
  subtitle_.clear();
  bool subtitleTaken = false;
  for (MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->isVisible()) continue;
    const auto* filter = renderer->GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) continue;
    const Mesh& mesh = *filter->sharedMesh();
    const auto& materials = renderer->sharedMaterials();
    if (materials.empty() || mesh.vertexCount() == 0) continue;
    MediaPlayer* video = renderer->GetComponent<MediaPlayer>();
    // A disabled player counts as none, so the mesh goes back to its material's texture.
    if (video && !video->isActiveAndEnabled()) video = nullptr;
    // The first active player found decides, even if its subtitle is empty; a later one does not
    // fill in.
    if (video && !subtitleTaken) {
      subtitle_ = video->SubtitleText();
      subtitleTaken = true;
    }
    const MeshBuffers& buffers = meshes_.Get(mesh);
    const Matrix4x4& model = renderer->transform().localToWorldMatrix();
    // Surplus submeshes or materials are ignored: three submeshes with two materials draw two.
    const int count = std::min(mesh.subMeshCount(), static_cast<int>(materials.size()));
    for (int sub = 0; sub < count; ++sub) {
      if (!materials[static_cast<size_t>(sub)]) continue;
      // All submeshes of a renderer share its bounds centre as their sorting key, so the stable
      // sort in Draw() keeps them in submesh order.
      Item item{&buffers, sub, SurfaceOf(*materials[static_cast<size_t>(sub)], video), model,
                renderer->bounds().center, renderer->sceneObject().layer};
      (item.surface.translucent() ? translucent_ : opaque_).push_back(item);
    }
  }
  for (LineRenderer* line : FindObjectsOfType<LineRenderer>()) {
    // DrawLine() needs at least two points, as it divides by the number of segments when the line
    // has no length.
    if (!line->isVisible() || line->positionCount() < 2) continue;
    const auto material = line->sharedMaterial();
    Surface surface = material ? SurfaceOf(*material, nullptr) : Surface{white_};
    // A line takes neither the panorama mapping nor a packed layout, even if its material asks for
    // them.
    surface.panorama = false;
    surface.packing = Packing::Mono;
    lines_.push_back({line, surface});
  }
  for (ParticleSystem* system : FindObjectsOfType<ParticleSystem>()) {
    if (system->isActiveAndEnabled() && system->particleCount() > 0) particles_.push_back(system);
  }
}

void WorldRenderer::DrawParticles(const ParticleSystem& system, const Matrix4x4& viewToWorld, Vector3 eye) {
  std::vector<const ParticleSystem::Particle*> order;
  order.reserve(system.particles().size());
  for (const auto& p : system.particles()) order.push_back(&p);
  // Blending needs the far particles first. Squared distances give the same order without a square
  // root, and pointers are sorted so the system's own list stays as it is.
  std::stable_sort(order.begin(), order.end(), [&](const auto* a, const auto* b) {
    return (a->position - eye).sqrMagnitude() > (b->position - eye).sqrMagnitude();
  });
  // Each particle a square turned to the view, its size across.
  const Vector3 right = viewToWorld.MultiplyVector({1, 0, 0}).normalized();
  const Vector3 up = viewToWorld.MultiplyVector({0, 1, 0}).normalized();
  // Clearing keeps the memory for the next system.
  billboards_.clear();
  for (const auto* p : order) {
    const Vector3 x = right * (p->size / 2), y = up * (p->size / 2);
    const Color& c = p->color;
    const Vector3 corners[4] = {p->position - x - y, p->position + x - y, p->position + x + y, p->position - x + y};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Two triangles share the diagonal from corner 0 to corner 2, which makes 6 vertices or 54
    // floats per particle.
    for (int corner : {0, 1, 2, 0, 2, 3}) {
      const Vector3& v = corners[corner];
      billboards_.insert(billboards_.end(), {v.x, v.y, v.z, uv[corner][0], uv[corner][1], c.r, c.g, c.b, c.a});
    }
  }
  Surface surface{dot_};
  // The corners are already in world space, so the model matrix is the identity.
  program_.Set(surface, Matrix4x4::identity());
  lineBuffer_.Draw(billboards_.data(), static_cast<int>(billboards_.size() / 9));
}

void WorldRenderer::DrawItem(const Item& item) {
  // Front faces are clockwise here. A mirrored model turns them around, and without the switch
  // culling would remove its outside and show its inside.
  glFrontFace(Mirrors(item.model) ? GL_CCW : GL_CW);
  program_.Set(item.surface, item.model);
  item.buffers->DrawSubMesh(item.subMesh);
}

void WorldRenderer::DrawLine(const Line& line, Vector3 eye) {
  std::vector<Vector3> points = line.line->WorldPositions();
  // Repeating the first point adds the closing segment: 4 positions become 5 points.
  if (line.line->loop) points.push_back(points.front());
  const std::size_t n = points.size();
  std::vector<float> along(n, 0);
  for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vector3::Distance(points[i - 1], points[i]);
  const float total = along.back();
  // A strip that turns its face to the eye: each point widens across the line, seen from the eye.
  std::vector<float> strip;
  for (std::size_t i = 0; i < n; ++i) {
    // The fraction follows length, not index: points at distances 0, 1 and 4 get 0, 0.25 and 1. If
    // all points coincide, the index is used to avoid dividing by zero.
    const float f = total > 0 ? along[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
    // An inner point takes its direction from both neighbours, so the two segments meet at a
    // shared edge; an end point uses its one segment.
    const Vector3 tangent = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
    Vector3 side = Vector3::Cross(tangent, eye - points[i]).normalized();
    side = side * (line.line->WidthAt(f) / 2);
    const Color c = line.line->ColorAt(f);
    const Vector3 a = points[i] - side, b = points[i] + side;
    strip.insert(strip.end(), {a.x, a.y, a.z, f, 0, c.r, c.g, c.b, c.a, b.x, b.y, b.z, f, 1, c.r, c.g, c.b, c.a});
  }
  std::vector<float> triangles;
  constexpr std::size_t kVertex = 9;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // Point i owns strip vertices 2i and 2i + 1. The first segment gives triangles 0, 1, 2 and 1,
    // 3, 2, both wound the same way, and three points give 12 vertices.
    for (std::size_t corner : {2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 1, 2 * i + 3, 2 * i + 2}) {
      triangles.insert(triangles.end(), strip.begin() + static_cast<std::ptrdiff_t>(corner * kVertex),
                       strip.begin() + static_cast<std::ptrdiff_t>((corner + 1) * kVertex));
    }
  }
  program_.Set(line.surface, Matrix4x4::identity());
  lineBuffer_.Draw(triangles.data(), static_cast<int>(triangles.size() / kVertex));
}

void WorldRenderer::Draw(const View& view, const UiSystem& ui) {
  if (!program_.valid() || !view.camera) return;
  const Camera& camera = *view.camera;
  const Matrix4x4 viewProjection = view.projection * view.worldToView;
  // The eye's position is the translation of the inverse view matrix.
  const Vector3 eye = view.worldToView.inverse().GetPosition();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.75, where the
  // colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Begin(viewProjection, view.rightEye);
  for (const Item& item : opaque_) {
    if (camera.DrawsLayer(item.layer)) DrawItem(item);
  }
  // Sorted anew for each view, since the distances depend on the eye; the gathered list is left
  // untouched.
  std::vector<const Item*> far;
  for (const Item& item : translucent_) {
    if (camera.DrawsLayer(item.layer)) far.push_back(&item);
  }
  std::stable_sort(far.begin(), far.end(), [&](const Item* a, const Item* b) {
    return (a->centre - eye).sqrMagnitude() > (b->centre - eye).sqrMagnitude();
  });
  // From here on opaque meshes still hide what lies behind them, but translucent things no longer
  // block one another.
  glDepthMask(GL_FALSE);
  for (const Item* item : far) DrawItem(*item);
  // Strips and billboards are built to face the eye, with no regard to which way their triangles
  // wind, so culling could drop them.
  glDisable(GL_CULL_FACE);
  for (const Line& line : lines_) {
    if (camera.DrawsLayer(line.line->sceneObject().layer)) DrawLine(line, eye);
  }
  if (!particles_.empty()) {
    const Matrix4x4 viewToWorld = view.worldToView.inverse();
    for (const ParticleSystem* system : particles_) {
      if (camera.DrawsLayer(system->sceneObject().layer)) DrawParticles(*system, viewToWorld, eye);
    }
  }
  program_.End();
  canvases_.DrawWorld(ui, viewProjection, [&](const Canvas& c) { return camera.DrawsLayer(c.sceneObject().layer); });
  // A depth clear obeys this mask, so leaving it off would make the next clear of the depth buffer
  // do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glFrontFace(GL_CCW);
}

// Call this once per frame, not once per view: it resets the marks that BeginFrame() set on the
// videos, and a second call would drop all their planes.
void WorldRenderer::EndFrame() {
  meshes_.EndFrame();
  videos_.EndFrame();
}

}  // namespace engine::render
