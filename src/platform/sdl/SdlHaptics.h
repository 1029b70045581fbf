#pragma once

#include <memory>

#include "engine/services/ServiceInterfaces.h"

namespace platform {

// Vibration through SDL's haptic devices (a rumbling game pad, on desktops): the first device
// that can rumble is used.
class SdlHaptics final : public engine::IHapticsService {
public:
    // Strength (0..1) and length of the tap: short and light, as a phone's tick.
    static constexpr float kLightStrength = 0.35f;
    static constexpr unsigned kLightMilliseconds = 40;

    // nullptr (logged) when no device can rumble.
    static std::unique_ptr<SdlHaptics> Open();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void LightImpact() override;

private:
    struct Device;
    explicit SdlHaptics(std::unique_ptr<Device> device);

    std::unique_ptr<Device> device_;
};

// The haptics service for the desktop, or nullptr when no device can rumble.
std::unique_ptr<engine::IHapticsService> CreateSdlHaptics();

}  // namespace platform
