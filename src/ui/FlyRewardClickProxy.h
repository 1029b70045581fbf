#pragma once

namespace ui {

// The flying reward's tap receiver. A tap while a tip is on screen is the player dismissing the
// tip, not taking the reward, so it is dropped.
class FlyRewardClickProxy {
public:
    // Sends FlyRewardClick unless a tips window is open; answers whether it was sent.
    static bool OnClick();
};

}  // namespace ui
