/*
 * Turns a touch into a steering direction and places the stick's parts to match. Setup must run
 * first, since it finds the parts and records the resting place and knob size that the other
 * methods use. CtrlDown fixes the start point, CtrlDrag measures from it and CtrlUp returns the
 * stick to rest; all three get their answer from GetCenterDir, which also moves the knob.
 */
#include "ui/minigame/JoystickProxy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/Node.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"

namespace ui {

void JoystickProxy::Register() {
    // A repeated call finds the name already registered and leaves that entry alone.
    if (engine::ComponentRegistry::Instance().Find(kName)) return;
    engine::ComponentRegistry::Instance().Register<JoystickProxy>(std::string(kName)).Field("limitDir", &JoystickProxy::limitDir);
}

void JoystickProxy::Setup() {
    rect_ = node().GetComponent<engine::ui::RectTransform>();
    base_ = framework::Util::GetChildControl<engine::ui::RectTransform>(&node(), kBasePath);
    knob_ = framework::Util::GetChildControl<engine::ui::RectTransform>(&node(), kKnobPath);
    if (rect_) defaultLocalPos = rect_->AnchoredPosition();
    if (knob_) centerSize = knob_->Size();
    // Twice the travel, so the knob's centre can reach the base's edge on either side: a knob of
    // 100 with limitDir 1 gives a base of 200.
    if (base_) base_->SetSize(centerSize * (limitDir * 2));
}

engine::Vec2 JoystickProxy::CtrlDown(const engine::ui::PointerEventData& event) {
    firstPos = event.position;
    if (rect_) rect_->SetAnchoredPosition(framework::ToolMgr::ScreenToUI(firstPos));
    framework::Util::SetExpandActive(&node(), true);
    // A zero offset centres the knob and steers nowhere until the finger moves.
    return GetCenterDir({0, 0});
}

// Both points go through the user-interface scale, so the knob keeps under the finger on every
// screen size.
engine::Vec2 JoystickProxy::CtrlDrag(const engine::ui::PointerEventData& event) {
    inputPos = event.position;
    return GetCenterDir(framework::ToolMgr::ScreenToUI(inputPos) - framework::ToolMgr::ScreenToUI(firstPos));
}

engine::Vec2 JoystickProxy::CtrlUp(const engine::ui::PointerEventData& /*event*/) {
    if (rect_) rect_->SetAnchoredPosition(defaultLocalPos);
    return GetCenterDir({0, 0});
}

engine::Vec2 JoystickProxy::GetCenterDir(engine::Vec2 offset) {
    // Without a positive travel the direction stays zero, which avoids dividing by zero.
    const float travel = centerSize.x * limitDir;
    engine::Vec2 d = travel > 0 ? offset / travel : engine::Vec2{0, 0};
    const engine::Vec2 n = d.Normalized();
    // The unit vector's components are the limits. With a travel of 100, an offset of (300, 400)
    // gives (3, 4), cut to (0.6, 0.8), and the knob stops at (60, 80). An offset of (30, 40) gives
    // (0.3, 0.4), which is within the limits and stays.
    d.x = std::clamp(d.x, -std::abs(n.x), std::abs(n.x));
    d.y = std::clamp(d.y, -std::abs(n.y), std::abs(n.y));
    if (knob_) knob_->SetAnchoredPosition({travel * d.x, travel * d.y});
    return d;
}

engine::Vec2 JoystickProxy::KnobPosition() const { return knob_ ? knob_->AnchoredPosition() : engine::Vec2{}; }

}  // namespace ui
