// The tile grid's cell size and spacing, and a gallery's own cell size that it sets when it is filled.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/layout.h"

namespace OrvoVRPlayer::UI {

class UIContentGridLayout : public engine::Component {
 public:
  engine::Ref<engine::GridLayoutGroup> layout;

  void SetSpacing(int spacingX, int spacingY);
  void SetGridCell(int gridCellSizeX, int gridCellSizeY);

 protected:
  void Awake() override;

 private:
  // A gallery may be filled before this component's creation step has run; the grid is found then.
  engine::GridLayoutGroup* Grid();
};

class GridLayoutConfig : public engine::Component {
 public:
  int gridCellSizeX = 0;
  int gridCellSizeY = 0;

  int GridCellSizeX() const { return gridCellSizeX; }
  int GridCellSizeY() const { return gridCellSizeY; }

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace OrvoVRPlayer::UI
