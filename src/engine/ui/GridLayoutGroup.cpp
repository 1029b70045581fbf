/*
 * Arranges a node's children in a grid by writing their anchors, size and position. Columns takes
 * the row length from the constraint or the node's current width; Layout and RequiredSize both
 * depend on it, so without a constraint their results change with that width.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/ui/RectFrame.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
bool TakesACell(const Node& child) {
    return child.ActiveSelf() && !child.IsDestroying() && child.GetComponent<RectTransform>() != nullptr;
}

// Signed offset of a cell's pivot from the grid's start corner, along one axis. `fromLow` is
// true when the corner is at the low end (left or bottom) so cells advance upwards.
float CellOffset(bool fromLow, float padding, int index, float cell, float gap, float pivot) {
    // With padding 10, cells of 100 and gaps of 5, index 2 starts at 10 + 2 * 105 = 220.
    const float nearEdge = padding + static_cast<float>(index) * (cell + gap);
    // From the high end the near edge is the cell's right or top side, so the pivot lies (1 -
    // pivot) of a cell beyond it: pivot 0.25 gives -295, against 245 from the low end.
    return fromLow ? nearEdge + pivot * cell : -(nearEdge + (1 - pivot) * cell);
}
}  // namespace

int GridLayoutGroup::Columns() const {
    if (constraintCount > 0) return constraintCount;
    const float width = RectFrame::Of(node()).size.x - paddingLeft - paddingRight;
    const float step = cellSize.x + spacing.x;
    // Keeps a zero, negative or NaN step out of the division below.
    if (!(step > 0)) return 1;
    // A row of n cells has only n - 1 gaps, so one gap is added first: width 310 gives floor(315 /
    // 105) = 3.
    return std::max(1, static_cast<int>(std::floor((width + spacing.x) / step)));
}

Vec2 GridLayoutGroup::RequiredSize(int cellCount) const {
    if (cellCount <= 0) return {paddingLeft + paddingRight, paddingTop + paddingBottom};
    const int perRow = Columns();
    const int columns = std::min(perRow, cellCount);
    // Rounds up: 7 cells at 3 per row give 9 / 3 = 3 rows.
    const int rows = (cellCount + perRow - 1) / perRow;
    return {paddingLeft + paddingRight + static_cast<float>(columns) * cellSize.x +
                static_cast<float>(columns - 1) * spacing.x,
            paddingTop + paddingBottom + static_cast<float>(rows) * cellSize.y +
                static_cast<float>(rows - 1) * spacing.y};
}

void GridLayoutGroup::Layout() {
    const bool fromLeft = startCorner == GridCorner::UpperLeft || startCorner == GridCorner::LowerLeft;
    const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    const Vec2 corner{fromLeft ? 0.0f : 1.0f, fromBottom ? 0.0f : 1.0f};
    const int columns = Columns();
    // Counts only children that take a cell, so skipped ones leave no hole.
    int cell = 0;
    for (size_t i = 0; i < node().ChildCount(); ++i) {
        Node& child = *node().Child(i);
        if (!TakesACell(child)) continue;
        auto& rect = *child.GetComponent<RectTransform>();
        const int column = cell % columns;
        const int row = cell / columns;
        ++cell;
        // With both anchors on one point the parent's size drops out, leaving sizeDelta as the
        // child's whole size.
        rect.SetAnchors(corner, corner);
        rect.sizeDelta = cellSize;
        rect.SetAnchoredPosition(
            {CellOffset(fromLeft, fromLeft ? paddingLeft : paddingRight, column, cellSize.x, spacing.x, rect.pivot.x),
             CellOffset(fromBottom, fromBottom ? paddingBottom : paddingTop, row, cellSize.y, spacing.y,
                        rect.pivot.y)});
    }
}

}  // namespace engine::ui
