#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine::ui {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };

// Places the node's active children (those with a RectTransform, in sibling order) in cells of
// one size, row by row from `startCorner` inside the padding. Each child gets the cell's size and
// is anchored at that corner of the grid, so the grid's own rect may grow away from the corner
// without moving the cells. Lays out in LateUpdate, and whenever Layout() is called.
class GridLayoutGroup : public Component {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    float paddingLeft = 0;
    float paddingRight = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    // Cells per row; 0 or less fits as many as the rect's width holds (at least one).
    int constraintCount = 0;
    GridCorner startCorner = GridCorner::UpperLeft;

    void Layout();
    // Cells per row for the current rect.
    int Columns() const;
    // The rect size the padding and `cellCount` cells need (for sizing a scrolled content rect).
    Vec2 RequiredSize(int cellCount) const;

    void LateUpdate(float /*dt*/) override { Layout(); }
};

}  // namespace engine::ui
