/*
 * Writes whole-number cell sizes and spacing into the grid layout on the same object, looking the
 * grid up on first need and keeping the reference.
 */
#include "headset/menu/grid_layout.h"

#include "engine/data/fields.h"

namespace OrvoVRPlayer::UI {

void UIContentGridLayout::Awake() { Grid(); }

engine::GridLayoutGroup* UIContentGridLayout::Grid() {
  // Looked up again as long as none is found, so a grid added later still counts.
  if (!layout.Get()) {
    if (auto* grid = GetComponent<engine::GridLayoutGroup>()) layout = engine::Ref<engine::GridLayoutGroup>(grid);
  }
  return layout.Get();
}

void UIContentGridLayout::SetSpacing(int spacingX, int spacingY) {
  // Without a grid on the object the call does nothing.
  if (auto* grid = Grid()) grid->spacing = {static_cast<float>(spacingX), static_cast<float>(spacingY)};
}

void UIContentGridLayout::SetGridCell(int gridCellSizeX, int gridCellSizeY) {
  if (auto* grid = Grid()) grid->cellSize = {static_cast<float>(gridCellSizeX), static_cast<float>(gridCellSizeY)};
}

void GridLayoutConfig::Fields(engine::FieldVisitor& v) {
  v.Field("gridCellSizeX", gridCellSizeX);
  v.Field("gridCellSizeY", gridCellSizeY);
}

}  // namespace OrvoVRPlayer::UI
