/*
 * Keeps a renderer's material slots and remembers in own_ which of them hold its private
 * materials. Asking for a material replaces a shared slot with a copy, so changes to it don't
 * reach other users of the original.
 */
#include "engine/world/renderer.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace engine {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  ForgetReplacedCopies();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) materials_.resize(1);
  materials_.front() = std::move(material);
  ForgetReplacedCopies();
}

std::shared_ptr<Material> Renderer::material() { return materials_.empty() ? nullptr : OwnAt(0); }

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  SetSharedMaterial(material);
  // Registered as its own, so material() returns it uncopied; the check avoids a second entry.
  if (material && !IsOwn(material.get())) own_.push_back(std::move(material));
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  std::vector<std::shared_ptr<Material>> own;
  for (std::size_t i = 0; i < materials_.size(); ++i) own.push_back(OwnAt(i));
  return own;
}

Bounds Renderer::bounds() const { return Bounds(transform().position(), Vector3::zero()); }

void Renderer::Fields(FieldVisitor& v) { v.Field("materials", materials_); }

std::shared_ptr<Material> Renderer::OwnAt(std::size_t index) {
  // A reference, so that assigning the copy below replaces the slot itself. A shared material used
  // in two slots gets one copy for each.
  std::shared_ptr<Material>& slot = materials_[index];
  if (!slot || IsOwn(slot.get())) return slot;
  auto copy = std::make_shared<Material>(*slot);
  copy->SetName(slot->name() + " (Instance)");
  slot = copy;
  own_.push_back(copy);
  return copy;
}

bool Renderer::IsOwn(const Material* material) const {
  return std::any_of(own_.begin(), own_.end(), [material](const auto& m) { return m.get() == material; });
}

void Renderer::ForgetReplacedCopies() {
  // A copy that no slot holds is released, and would count as shared if set again later.
  std::erase_if(own_, [this](const std::shared_ptr<Material>& m) {
    return std::none_of(materials_.begin(), materials_.end(), [&m](const auto& slot) { return slot == m; });
  });
}

}  // namespace engine
