#include "framework/managers/SoundMgr.h"

#include <filesystem>
#include <optional>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/services/Services.h"
#include "framework/data/LocalAssetMgr.h"
#include "framework/managers/ClipLength.h"
#include "framework/settings/SettingsMgr.h"

namespace framework {

namespace {
engine::IAudioService& Audio() { return engine::Services::Instance().Audio(); }
}  // namespace

void SoundMgr::PlaySound(std::string_view name) {
    const SettingsMgr& settings = SettingsMgr::Instance();
    if (!settings.OpenSound()) return;
    const double now = engine::Time::Instance().UnscaledTime();
    const std::string key(name);
    if (const auto it = playRecord.find(key); it != playRecord.end() && now - it->second < playCD) return;
    playRecord[key] = now;
    // The loader logs a missing clip; the game carries on without the sound.
    const std::optional<std::filesystem::path> clip = LocalAssetMgr::Instance().Load_Music(name);
    if (!clip) return;
    Audio().PlaySound(clip->generic_string(), settings.SoundVolume());
}

void SoundMgr::PlayMusic(std::string_view name) {
    const std::optional<std::filesystem::path> clip = LocalAssetMgr::Instance().Load_Music(name);
    if (!clip) {
        Audio().StopMusic();
        musicLength_ = 0;
        return;
    }
    Audio().PlayMusic(clip->generic_string(), SettingsMgr::Instance().MusicVolume());
    const std::optional<double> seconds = AudioClipSeconds(*clip);
    if (!seconds) engine::Log::Warning("SoundMgr: the length of " + clip->generic_string() + " cannot be read");
    musicLength_ = static_cast<float>(seconds.value_or(0.0));
}

void SoundMgr::KeepLoop(std::string_view name) {
    const SettingsMgr& settings = SettingsMgr::Instance();
    if (!settings.OpenSound()) return;
    if (name != loopName_) {
        loopName_.assign(name);
        loopPath_.clear();
        loopPeriod_ = 0;
        loopDue_ = 0;
        // Looked up once per clip, not every frame; the loader logs a missing clip.
        if (const std::optional<std::filesystem::path> clip = LocalAssetMgr::Instance().Load_Music(name)) {
            loopPath_ = clip->generic_string();
            const std::optional<double> seconds = AudioClipSeconds(*clip);
            if (seconds && *seconds > loopLead) {
                loopPeriod_ = *seconds - loopLead;
            } else {
                engine::Log::Warning("SoundMgr: " + loopPath_ + " cannot loop: its length cannot be read or is too short");
            }
        }
    }
    if (loopPeriod_ <= 0) return;
    const double now = engine::Time::Instance().UnscaledTime();
    if (now < loopDue_) return;
    Audio().PlaySound(loopPath_, settings.SoundVolume());
    loopDue_ = now + loopPeriod_;
}

}  // namespace framework
