#pragma once

#include <string_view>

#include "engine/tween/TweenHandle.h"
#include "framework/ui/BaseWindowWrapper.h"

namespace engine {
class Node;
}

namespace combat {

// The warning that a boss has arrived: a banner punches in from the left over the fight, holds a
// moment and slides out to the right, then the window closes itself. It never takes a tap.
class BossComingWindow : public framework::BaseWindowWrapper<BossComingWindow> {
public:
    static constexpr std::string_view kName = "BossComingWindow";
    static constexpr std::string_view kBannerPath = "Root/Banner";
    static constexpr std::string_view kTitleKey = "BOSS!";
    static constexpr float kSlideTime = 0.35f;
    static constexpr float kHoldTime = 1.4f;
    static constexpr float kOffscreenX = 900;
    // Slide in, punch, hold, slide out: how long the banner stays open in all.
    static constexpr float ShowTime() { return kSlideTime + kHoldTime + kSlideTime; }

    BossComingWindow() = default;
    ~BossComingWindow() override { KillTweens(); }
    BossComingWindow(const BossComingWindow&) = delete;
    BossComingWindow& operator=(const BossComingWindow&) = delete;

    void InitCtrl() override;
    void OnOpen() override;
    void OnClose() override;

    engine::Node* Banner() const { return banner_; }

private:
    void SlideOut();
    void KillTweens();

    engine::Node* banner_ = nullptr;
    engine::TweenHandle move_;
    engine::TweenHandle punch_;
};

}  // namespace combat
