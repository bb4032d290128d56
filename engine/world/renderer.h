// What draws an object: the base of mesh, line and particle renderers, with its materials.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/math/bounds.h"
#include "engine/world/material.h"

namespace engine {

// Draws its object with one material per sub-mesh. The materials the scene sets are shared (several
// renderers may draw with one material asset); `material()` and `materials()` give this renderer its own
// copies the first time they are asked for, so what is changed through them shows on this renderer only
// and the shared material stays as it was. Read without copying through `sharedMaterial()`.
class Renderer : public Component {
 public:
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The first material, or null.
  std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
  void SetSharedMaterial(std::shared_ptr<Material> material);

  // This renderer's own first material: on the first call a copy of the shared one (named
  // "<name> (Instance)"), which takes its place here. Null when there is no material at all.
  std::shared_ptr<Material> material();
  // Draws with `material` as this renderer's own (no copy is made of it).
  void SetMaterial(std::shared_ptr<Material> material);
  // Own copies of every material, as `material()` makes them.
  std::vector<std::shared_ptr<Material>> materials();

  // Whether a drawing shows it: enabled on an active object.
  bool isVisible() const { return isActiveAndEnabled(); }
  // The world box around what it draws (a point at its position when it draws nothing).
  virtual Bounds bounds() const;

  void Fields(FieldVisitor& v) override;

 private:
  std::shared_ptr<Material> OwnAt(std::size_t index);
  bool IsOwn(const Material* material) const;
  void ForgetReplacedCopies();

  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<std::shared_ptr<Material>> own_;  // the entries of materials_ that are this renderer's own
};

}  // namespace engine
