/*
 * Finds a haptic device that can rumble and plays a short tap on it. Open hands out an object only
 * once a device is ready, so LightImpact and the destructor use the handle without checking it.
 * When no device qualifies, the haptic subsystem is shut down again and the caller gets nullptr.
 */
#include "platform/sdl/SdlHaptics.h"

#include <SDL.h>

#include <string>

#include "engine/Log.h"

namespace platform {

struct SdlHaptics::Device {
    SDL_Haptic* haptic = nullptr;
    // Never reset, so one warning is logged for the object's whole life, even if rumbling works
    // again in between.
    bool failureLogged = false;
};

namespace {

// The first device that can rumble, opened and ready; nullptr when there is none.
SDL_Haptic* OpenRumble() {
    // A device must be opened before it can be asked about rumble; those that fail are closed
    // again, so only the returned handle stays open.
    for (int index = 0; index < SDL_NumHaptics(); ++index) {
        SDL_Haptic* haptic = SDL_HapticOpen(index);
        if (!haptic) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) return haptic;
        SDL_HapticClose(haptic);
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<SdlHaptics> SdlHaptics::Open() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        engine::Log::Info(std::string("SdlHaptics: no haptics: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Haptic* haptic = OpenRumble();
    if (!haptic) {
        engine::Log::Info("SdlHaptics: no device can rumble; vibration is silent");
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
        return nullptr;
    }
    engine::Log::Info(std::string("SdlHaptics: rumbling through ") + SDL_HapticName(SDL_HapticIndex(haptic)));
    auto device = std::make_unique<Device>();
    device->haptic = haptic;
    return std::unique_ptr<SdlHaptics>(new SdlHaptics(std::move(device)));
}

SdlHaptics::SdlHaptics(std::unique_ptr<Device> device) : device_(std::move(device)) {}

SdlHaptics::~SdlHaptics() {
    // The device is closed before the subsystem it belongs to quits.
    SDL_HapticClose(device_->haptic);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::LightImpact() {
    if (SDL_HapticRumblePlay(device_->haptic, kLightStrength, kLightMilliseconds) == 0) return;
    // A pad pulled out mid-game fails every time; say so once.
    if (device_->failureLogged) return;
    device_->failureLogged = true;
    engine::Log::Warning(std::string("SdlHaptics: rumble failed: ") + SDL_GetError());
}

std::unique_ptr<engine::IHapticsService> CreateSdlHaptics() { return SdlHaptics::Open(); }

}  // namespace platform
