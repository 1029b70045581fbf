#include "engine/Input.h"

#include <algorithm>

namespace engine {

void Input::PointerDown(Vec2 screenPos) {
    // A second press without a release in between (a lost up event) is not a new tap.
    if (pointerHeld_) {
        PointerMove(screenPos);
        return;
    }
    position_ = screenPos;
    pointerHeld_ = true;
    pointerDown_ = true;
}

void Input::PointerMove(Vec2 screenPos) {
    delta_ += screenPos - position_;
    position_ = screenPos;
}

void Input::PointerUp(Vec2 screenPos) {
    PointerMove(screenPos);
    if (!pointerHeld_) return;
    pointerHeld_ = false;
    pointerUp_ = true;
}

void Input::SetTouchCount(int count) { touchCount_ = std::max(0, count); }

void Input::KeyDown(Key key) {
    if (!IsValid(key)) return;
    const auto i = static_cast<size_t>(key);
    // Auto-repeat from the system arrives as more downs; only the first one is a press.
    if (!keysHeld_[i]) keysDown_[i] = true;
    keysHeld_[i] = true;
}

void Input::KeyUp(Key key) {
    if (!IsValid(key)) return;
    const auto i = static_cast<size_t>(key);
    if (keysHeld_[i]) keysUp_[i] = true;
    keysHeld_[i] = false;
}

void Input::EndFrame() {
    pointerDown_ = false;
    pointerUp_ = false;
    delta_ = Vec2::Zero();
    keysDown_.fill(false);
    keysUp_.fill(false);
}

}  // namespace engine
