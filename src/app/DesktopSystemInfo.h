#pragma once

#include <cstdint>
#include <optional>

#include "engine/services/ServiceInterfaces.h"

namespace app {

// The system facts of a desktop run: the real UTC clock, the language of the user's locale
// settings, and the window's size, which the front-end keeps up to date.
class DesktopSystemInfo final : public engine::ISystemInfo {
public:
    engine::SystemLanguage DeviceLanguage() const override;
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    int RefreshRate() const override { return refreshRate_; }
    void SetKeepScreenOn(bool on) override { keepScreenOn_ = on; }
    int64_t UtcNowSeconds() const override;

    void SetScreen(int width, int height, int refreshRate) {
        width_ = width;
        height_ = height;
        refreshRate_ = refreshRate;
    }
    bool KeepScreenOn() const { return keepScreenOn_; }
    // Moves this run's clock ahead of the real one or back behind it (negative seconds), so a
    // script can let days pass or turn the clock back as a player might.
    void AdvanceClock(int64_t seconds) { clockOffset_ += seconds; }
    // Sets the clock to `utcSeconds` and from then on moves it one second every 60 frames
    // stepped instead of with the real clock, so a recorded session and its replay read the same
    // time at every frame however fast each one runs.
    void SetClock(int64_t utcSeconds) {
        setAt_ = utcSeconds;
        framesSinceSet_ = 0;
        clockOffset_ = 0;
    }
    // Called after every frame the game steps.
    void FrameStepped() { ++framesSinceSet_; }

private:
    int width_ = 450;
    int height_ = 800;
    int refreshRate_ = 60;
    bool keepScreenOn_ = false;
    int64_t clockOffset_ = 0;
    std::optional<int64_t> setAt_;  // unset: the real clock
    int64_t framesSinceSet_ = 0;
};

}  // namespace app
