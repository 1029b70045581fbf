/*
 * Works out how many screen pixels one canvas unit covers and how large the canvas is in its own
 * units. Both are read afresh from the screen on each call, so a resize takes effect at the next
 * query.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Node.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
Vec2 ScreenSize() {
    ISystemInfo& system = Services::Instance().System();
    return {static_cast<float>(system.ScreenWidth()), static_cast<float>(system.ScreenHeight())};
}
}  // namespace

float Canvas::ScaleFactor() const {
    // Negating the test also catches NaN, which fails every comparison.
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0)) {
        if (!warnedReference_) {
            warnedReference_ = true;
            Log::Error("Canvas on " + node().FullPath() + ": reference resolution must be positive; using scale 1");
        }
        return 1;
    }
    const Vec2 screen = ScreenSize();
    // A minimised window reports no size; nothing is hit then, and nothing should divide by zero.
    if (!(screen.x > 0 && screen.y > 0)) return 1;
    // Blending exponents makes doubling and halving weigh the same. A 1500x1334 screen against
    // 750x1334 gives 1 and 0; at 0.5 they blend to 0.5, a scale of about 1.41.
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(math::Lerp(byWidth, byHeight, matchWidthOrHeight));
}

Vec2 Canvas::Size() const {
    if (IsWorldSpace()) {
        const auto* rect = node().GetComponent<RectTransform>();
        return rect ? Vec2{std::max(rect->sizeDelta.x, 0.0f), std::max(rect->sizeDelta.y, 0.0f)} : Vec2{};
    }
    return ScreenSize() / ScaleFactor();
}

Canvas* Canvas::Of(const Node& node) { return node.GetComponentInParent<Canvas>(); }

}  // namespace engine::ui
