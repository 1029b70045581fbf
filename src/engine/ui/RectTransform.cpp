/*
 * Reads and changes a node's rectangle by going through RectFrame, which does the layout walk. No
 * computed rect is kept, so each size or rect query walks the parents again and reflects the
 * current anchors and positions. Setters write only the inputs: the node's local position or
 * sizeDelta.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectFrame.h"

namespace engine::ui {

namespace {
RectFrame ParentFrame(const Node& node) {
    return node.Parent() ? RectFrame::Of(*node.Parent()) : RectFrame{};
}
}  // namespace

Vec2 RectTransform::AnchoredPosition() const {
    const Vec3 p = node().LocalPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    const Vec3 p = node().LocalPosition();
    node().SetLocalPosition({position.x, position.y, p.z});
}

Vec2 RectTransform::Size() const { return RectFrame::Of(node()).size; }

void RectTransform::SetSize(Vec2 size) {
    // A canvas' size comes from the screen; nothing to change there.
    if (node().GetComponent<Canvas>()) return;
    const Vec2 parentSize = ParentFrame(node()).size;
    // Inverse of the layout rule: with anchors 0 to 1 across a parent 200 wide, asking for 150
    // stores 150 - 200 = -50.
    sizeDelta = size - Vec2::Scale(anchorMax - anchorMin, parentSize);
}

Rect RectTransform::RectInParent() const {
    if (node().GetComponent<Canvas>()) return RectFrame::Of(node()).CanvasRect();
    return ParentFrame(node()).ChildRectInParent(node());
}

Rect RectTransform::CanvasRect() const { return RectFrame::Of(node()).CanvasRect(); }

Rect RectTransform::ScreenRect() const {
    const Rect r = CanvasRect();
    const Canvas* canvas = Canvas::Of(node());
    if (!canvas) return r;
    return Rect::FromMinMax(canvas->CanvasToScreen(r.Min()), canvas->CanvasToScreen(r.Max()));
}

}  // namespace engine::ui
