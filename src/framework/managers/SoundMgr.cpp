/*
 * Turns sound names into located clips and drives the audio service for three kinds of playback.
 * One-shot sounds are checked against the switch and a per-name start time. Music keeps its path
 * while switched off, so the OpenMusicChange message can start it later through ApplyMusicSwitch.
 * The loop has no message: SetLoop compares what should be heard with looping_ on each call.
 */
#include "framework/managers/SoundMgr.h"

#include <filesystem>
#include <optional>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/services/Services.h"
#include "framework/bus/Send.h"
#include "framework/data/LocalAssetMgr.h"
#include "framework/managers/ClipLength.h"
#include "framework/settings/SettingsMgr.h"

namespace framework {

namespace {

engine::IAudioService& SoundAudio() { return engine::Services::Instance().Audio(); }

// The loader logs a missing clip; the game carries on without it.
std::string LocatedClip(std::string_view name) {
    const std::optional<std::filesystem::path> clip = LocalAssetMgr::Instance().Load_Music(name);
    return clip ? clip->generic_string() : std::string();
}

}  // namespace

SoundMgr::~SoundMgr() {
    // The bus may already be gone at teardown.
    if (registered_ && Send::Exists()) ClearMsg();
}

void SoundMgr::InitMsg() {
    // A second Init must not register the handler twice.
    if (registered_) return;
    Send::RegisterMsg(SendType::OpenMusicChange, Handler(this, &SoundMgr::OnOpenMusicChange));
    registered_ = true;
}

void SoundMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::OpenMusicChange, Handler(this, &SoundMgr::OnOpenMusicChange));
    registered_ = false;
}

void SoundMgr::PlaySound(std::string_view name) {
    const SettingsMgr& settings = SettingsMgr::Instance();
    if (!settings.OpenSound()) return;
    const double now = engine::Time::Instance().UnscaledTime();
    const std::string key(name);
    // After a start at 10.00 s a request at 10.05 is dropped and one at 10.15 plays. A dropped
    // request does not renew the recorded time.
    if (const auto it = playRecord.find(key); it != playRecord.end() && now - it->second < playCD) return;
    // Recorded before the lookup, so a missing clip is also searched for at most once per playCD.
    playRecord[key] = now;
    const std::string clip = LocatedClip(name);
    if (clip.empty()) return;
    SoundAudio().PlaySound(clip, settings.SoundVolume());
}

void SoundMgr::PlayMusic(std::string_view name) {
    musicPath_ = LocatedClip(name);
    // Reset first, so a missing tune does not keep the length of the previous one.
    musicLength_ = 0;
    if (!musicPath_.empty()) {
        const std::optional<double> seconds = AudioClipSeconds(musicPath_);
        if (!seconds) engine::Log::Warning("SoundMgr: the length of " + musicPath_ + " cannot be read");
        musicLength_ = static_cast<float>(seconds.value_or(0.0));
    }
    ApplyMusicSwitch();
}

void SoundMgr::ApplyMusicSwitch() {
    const SettingsMgr& settings = SettingsMgr::Instance();
    if (musicPath_.empty() || !settings.OpenMusic()) {
        SoundAudio().StopMusic();
        return;
    }
    SoundAudio().PlayMusic(musicPath_, settings.MusicVolume());
}

// Before any tune is chosen there is nothing to start; stopping an idle player is harmless.
void SoundMgr::OnOpenMusicChange(const MsgArgs&) { ApplyMusicSwitch(); }

void SoundMgr::SetLoop(std::string_view name) {
    // A new name stops the old loop and clears looping_, which makes the comparison below start
    // the new clip in the same call.
    if (name != loopName_) {
        loopName_.assign(name);
        // Looked up once per change of clip, not every frame.
        loopPath_ = name.empty() ? std::string() : LocatedClip(name);
        if (looping_) SoundAudio().StopLoop();
        looping_ = false;
    }
    const SettingsMgr& settings = SettingsMgr::Instance();
    const bool heard = !loopPath_.empty() && settings.OpenSound();
    // Only a change reaches the service; calling every frame with the same name does not restart
    // the clip. The volume is therefore passed on only when the loop starts.
    if (heard == looping_) return;
    looping_ = heard;
    if (heard) {
        SoundAudio().PlayLoop(loopPath_, settings.SoundVolume());
    } else {
        SoundAudio().StopLoop();
    }
}

}  // namespace framework
