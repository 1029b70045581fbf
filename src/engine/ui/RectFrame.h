#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace engine {
class Node;
}

namespace engine::ui {

// How a node's rect maps into its canvas: the canvas position of the rect's own bottom-left
// corner, the product of the local scales from the canvas down to the node, and the rect's
// unscaled size. Children are laid out from their parent's frame, so a walk down a tree computes
// every rect once.
struct RectFrame {
    Vec2 origin;
    Vec2 scale{1, 1};
    Vec2 size;

    // The canvas' own frame: a rect of the canvas' size at the origin.
    static RectFrame OfCanvas(Vec2 canvasSize) { return {{0, 0}, {1, 1}, canvasSize}; }
    // The frame of any node, walking up to the nearest canvas (or to the top of the tree).
    static RectFrame Of(const Node& node);

    // The frame of `child` laid out in this frame. A child without a RectTransform stretches over
    // the whole parent rect (offset by its local position, scaled by its local scale).
    RectFrame Child(const Node& child) const;
    // Where `child` sits in this frame's rect, corner at the bottom-left, its local scale applied.
    Rect ChildRectInParent(const Node& child) const;

    Rect CanvasRect() const;
};

}  // namespace engine::ui
