#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Singleton.h"
#include "framework/bus/MsgArgs.h"

namespace framework {

// Short sounds, one ambient loop and the background music, played through the audio service.
// Clips are "Sound/" + name. Volumes follow the settings (SettingsMgr sets the players' volumes
// when the switches change); the music also starts and stops with its switch.
class SoundMgr : public engine::Singleton<SoundMgr> {
public:
    // Seconds of real time within which a sound of the same name is not started again, so a
    // burst of events (coins landing, taps) does not stack one clip on itself.
    static constexpr double playCD = 0.1;

    SoundMgr() = default;
    ~SoundMgr();
    SoundMgr(const SoundMgr&) = delete;
    SoundMgr& operator=(const SoundMgr&) = delete;

    // From here on the music follows the music switch.
    void Init() { InitMsg(); }
    void Clear() { ClearMsg(); }

    // Plays the clip once, unless sound is off or the same name started less than playCD ago
    // (real time, so it also works while the game is paused). A missing clip plays nothing.
    void PlaySound(std::string_view name);
    // Makes the clip the music, looped on the music player. While music is off the tune is only
    // kept, and switching music on starts it; switching it off stops it. A missing clip leaves
    // the music player silent.
    void PlayMusic(std::string_view name);
    // Seconds of the current music; 0 when there is none or its length cannot be read.
    float GetMusicLength() const { return musicLength_; }

    // The ambient loop heard beside the music (the tornado's wind): the clip asked for keeps
    // looping without a gap, another name replaces it, an empty name stops it. Callers ask every
    // frame with what should be heard now; that is also when the loop follows the sound switch
    // (off stops it, on starts the asked clip again). A missing clip is logged once and silent.
    void SetLoop(std::string_view name);
    // The loop asked for last; empty when none.
    const std::string& LoopName() const { return loopName_; }

private:
    void InitMsg();
    void ClearMsg();
    void OnOpenMusicChange(const MsgArgs& args);
    // Starts the kept tune when music is on, stops the player when it is off.
    void ApplyMusicSwitch();

    // Sound name -> real time of its last start.
    std::unordered_map<std::string, double> playRecord;
    std::string musicPath_;  // the located tune; empty when none
    float musicLength_ = 0;
    bool registered_ = false;
    std::string loopName_;
    std::string loopPath_;  // the located loop clip; empty when none or missing
    bool looping_ = false;  // the service loops loopPath_ now
};

}  // namespace framework
