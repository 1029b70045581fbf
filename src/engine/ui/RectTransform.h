#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine::ui {

// The rectangle of a user-interface node, laid out against its parent's rectangle:
//   anchorMin / anchorMax  corners of the anchor box, as fractions (0..1) of the parent's size;
//   pivot                  the point of the node's own rect (fractions of its size) that is placed
//                          and about which it scales;
//   sizeDelta              the node's size minus the anchor box's size (its plain size when both
//                          anchors coincide);
//   anchored position      the node's local position x and y: the pivot's offset from the point
//                          of the anchor box that the pivot fractions name. Tweens that move a
//                          node's local position therefore move its rectangle.
// Rects have their corner at the bottom-left, y up, in the parent's units. Layout ignores rotation.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    // Drawing turns the node's picture, and everything below it, by its z rotation about its
    // pivot. Off by default: layouts that turn a node only to swap its faces keep their look.
    // Layout and hit-testing ignore rotation either way.
    bool drawTurned = false;

    Vec2 AnchoredPosition() const;
    // Keeps the node's local z.
    void SetAnchoredPosition(Vec2 position);
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }

    // The node's own size (its local scale not applied).
    Vec2 Size() const;
    // Changes sizeDelta so that the size becomes `size` against the current parent.
    void SetSize(Vec2 size);

    // Where the node's rect sits in its parent's rect (origin at the parent rect's bottom-left),
    // its own local scale applied about the pivot.
    Rect RectInParent() const;
    // The rect in the units of the nearest canvas above (origin at the canvas' bottom-left), with
    // every local scale from the canvas down applied. Outside any canvas the top node is laid out
    // against an empty parent rect at the origin.
    Rect CanvasRect() const;
    // CanvasRect in screen pixels (bottom-left origin); the canvas rect when there is no canvas.
    Rect ScreenRect() const;
};

}  // namespace engine::ui
