/*
 * Resolves a node's rect in canvas units by climbing to the nearest canvas, then applying each
 * node's layout on the way back down. Place positions a child within its parent's unscaled size,
 * and Child maps that through the parent's origin and accumulated scale.
 */
#include "engine/ui/RectFrame.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
struct Layout {
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pivot;
    Vec2 sizeDelta;
};

// Stands in for a missing RectTransform: the node takes its parent's size but still moves and
// scales by its local transform.
constexpr Layout kFullStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}};

Layout LayoutOf(const Node& node) {
    const auto* rect = node.GetComponent<RectTransform>();
    if (!rect) return kFullStretch;
    return {rect->anchorMin, rect->anchorMax, rect->pivot, rect->sizeDelta};
}

// The child's unscaled size and the bottom-left corner of its scaled rect, in the parent rect's
// space. A negative scale puts the "corner" at the other side; CanvasRect sorts that out.
struct Placement {
    Vec2 corner;
    Vec2 size;
    Vec2 scale;
};

Placement Place(Vec2 parentSize, const Node& child) {
    const Layout l = LayoutOf(child);
    const Vec2 boxMin = Vec2::Scale(l.anchorMin, parentSize);
    const Vec2 boxSize = Vec2::Scale(l.anchorMax - l.anchorMin, parentSize);
    // In a parent 400 wide, anchors 0.25 and 0.75 give a box of 200, and a sizeDelta of 20 makes
    // the size 220.
    const Vec2 size = boxSize + l.sizeDelta;
    const Vec3 local = child.LocalPosition();
    // The local position counts from the pivot's point in the anchor box, not from the parent's
    // corner.
    const Vec2 pivotAt = boxMin + Vec2::Scale(boxSize, l.pivot) + Vec2{local.x, local.y};
    const Vec3 s3 = child.LocalScale();
    const Vec2 scale{s3.x, s3.y};
    // Scaling leaves the pivot in place: size 220, pivot 0.5 and scale 2 put the corner 220 before
    // it.
    return {pivotAt - Vec2::Scale(Vec2::Scale(size, l.pivot), scale), size, scale};
}

// Takes the corners in either order: origin 100, size 50 and scale -1 span 50 to 100.
Rect Spanning(Vec2 a, Vec2 b) {
    return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}
}  // namespace

RectFrame RectFrame::Of(const Node& node) {
    if (const auto* canvas = node.GetComponent<Canvas>()) return OfCanvas(canvas->Size());
    if (const Node* parent = node.Parent()) return Of(*parent).Child(node);
    return RectFrame{}.Child(node);
}

RectFrame RectFrame::Child(const Node& child) const {
    const Placement p = Place(size, child);
    // The size stays unscaled because descendants' anchors and sizes are worked out in this rect's
    // own units.
    return {origin + Vec2::Scale(scale, p.corner), Vec2::Scale(scale, p.scale), p.size};
}

Rect RectFrame::ChildRectInParent(const Node& child) const {
    const Placement p = Place(size, child);
    return Spanning(p.corner, p.corner + Vec2::Scale(p.size, p.scale));
}

Rect RectFrame::CanvasRect() const { return Spanning(origin, origin + Vec2::Scale(size, scale)); }

}  // namespace engine::ui
