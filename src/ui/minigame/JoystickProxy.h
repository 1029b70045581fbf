#pragma once

#include <string_view>

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine::ui {
class RectTransform;
struct PointerEventData;
}  // namespace engine::ui

namespace ui {

// The on-screen stick of the mini-game: it appears where the finger goes down, its knob follows
// the finger within its base, and it answers the steering direction, at most 1 long.
class JoystickProxy : public engine::Component {
public:
    static constexpr std::string_view kName = "JoystickProxy";
    static constexpr std::string_view kBasePath = "BG";
    static constexpr std::string_view kKnobPath = "center";

    // Knob travel in knob sizes (authored).
    float limitDir = 1;

    static void Register();

    // Remembers the resting place and sizes the base to the knob's travel.
    void Setup();

    engine::Vec2 CtrlDown(const engine::ui::PointerEventData& event);
    engine::Vec2 CtrlDrag(const engine::ui::PointerEventData& event);
    engine::Vec2 CtrlUp(const engine::ui::PointerEventData& event);
    // The direction of an offset from the touch's start, in user-interface units: scaled by the
    // knob's travel and clamped to length 1; the knob moves there.
    engine::Vec2 GetCenterDir(engine::Vec2 offset);

    engine::Vec2 DefaultLocalPos() const { return defaultLocalPos; }
    engine::Vec2 CenterSize() const { return centerSize; }
    engine::Vec2 KnobPosition() const;

private:
    engine::ui::RectTransform* rect_ = nullptr;
    engine::ui::RectTransform* base_ = nullptr;
    engine::ui::RectTransform* knob_ = nullptr;
    engine::Vec2 defaultLocalPos;
    engine::Vec2 centerSize{100, 100};
    engine::Vec2 firstPos;
    engine::Vec2 inputPos;
};

}  // namespace ui
