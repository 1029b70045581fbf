#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}

namespace engine::ui {

// ScreenSpace covers the screen; WorldSpace hangs in the scene at its node's position, facing the
// camera, and is drawn over the 3D view and under the screen-space canvases.
enum class CanvasRenderMode { ScreenSpace, WorldSpace };

// A root of user interface covering the whole screen. Its content is authored in the units of
// `referenceResolution` and scaled to fit the real screen (from the system-info service):
// matchWidthOrHeight 0 fits the width, 1 the height, and values between blend the two
// logarithmically, so a screen twice as wide and equally tall at 0.5 scales by sqrt(2).
// Canvas units have their origin at the screen's bottom-left, y up. Canvases are drawn by
// ascending sortingOrder (ties: in scene order); a canvas nested under another is a root of its
// own, and its node's placement is ignored.
//
// A world-space canvas is as large as its node's RectTransform (empty without one), centred on
// its node's world position, and scaled so that `unitsPerWorldUnit` canvas units span one scene
// unit at that depth: it shrinks with distance like the scene around it. The screen-space fields
// (sortingOrder, referenceResolution, matchWidthOrHeight) do not apply to it; farther world-space
// canvases are drawn first.
class Canvas : public Component {
public:
    static constexpr Vec2 kDefaultReferenceResolution{750, 1334};

    int sortingOrder = 0;
    Vec2 referenceResolution = kDefaultReferenceResolution;
    float matchWidthOrHeight = 0;
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    float unitsPerWorldUnit = 100;

    bool IsWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }

    // Screen pixels per canvas unit; 1 when the reference resolution is not usable. For a
    // world-space canvas the scale depends on the camera, which the renderer applies.
    float ScaleFactor() const;
    // The canvas' size in its units: the screen's size divided by the scale factor; for a
    // world-space canvas its RectTransform's size.
    Vec2 Size() const;
    Vec2 ScreenToCanvas(Vec2 screen) const { return screen / ScaleFactor(); }
    Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * ScaleFactor(); }

    // The canvas on the node or its nearest ancestor with one; nullptr outside any canvas.
    static Canvas* Of(const Node& node);

private:
    mutable bool warnedReference_ = false;
};

}  // namespace engine::ui
