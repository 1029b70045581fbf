/*
 * Finds a node's drawn centre as an offset from the system canvas's centre, then carries that
 * offset into world space.
 */
#include "framework/ui/UiFlyPoint.h"

#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/UIRootTwoD.h"

namespace framework {

engine::Vec3 UiFlyPoint(const engine::Node& node) {
    const auto* rect = node.GetComponent<engine::ui::RectTransform>();
    engine::Node* canvas = UIRootTwoD::Instance().Panel(WindowType::System);
    const auto* canvasRect = canvas ? canvas->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect || !canvasRect) return node.Position();
    // Centres of (300, 500) and (200, 400) give the offset (100, 100).
    const engine::Vec2 offset = rect->CanvasRect().Center() - canvasRect->CanvasRect().Center();
    return canvas->TransformPoint({offset.x, offset.y, 0});
}

}  // namespace framework
