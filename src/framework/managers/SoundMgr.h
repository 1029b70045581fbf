#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Singleton.h"

namespace framework {

// Short sounds and the background music, played through the audio service's two players: one
// for one-shot sounds over whatever plays, one that loops the music. Clips are "Sound/" + name.
// Volumes follow the settings (SettingsMgr sets the players' volumes when the switches change).
class SoundMgr : public engine::Singleton<SoundMgr> {
public:
    // Seconds of real time within which a sound of the same name is not started again, so a
    // burst of events (coins landing, taps) does not stack one clip on itself.
    static constexpr double playCD = 0.1;

    // Plays the clip once, unless sound is off or the same name started less than playCD ago
    // (real time, so it also works while the game is paused). A missing clip plays nothing.
    void PlaySound(std::string_view name);
    // Loops the clip on the music player, also while music is off (its volume is 0 then, so
    // switching music on makes it heard). A missing clip leaves the music player silent.
    void PlayMusic(std::string_view name);
    // Seconds of the current music; 0 when there is none or its length cannot be read.
    float GetMusicLength() const { return musicLength_; }

    // Keeps a clip sounding without a break for as long as it is asked for every frame (an
    // ambient loop beside the music). The sound player plays clips once, so the clip is started
    // again loopLead seconds before each run ends: frame timing then never opens a gap, and the
    // schedule carries on when the caller changes (one tornado replacing another). A frame
    // without the call lets the current run play out. Nothing starts while sound is off; a
    // missing clip, or one whose length cannot be read, plays nothing.
    void KeepLoop(std::string_view name);
    static constexpr double loopLead = 0.05;

private:
    // Sound name -> real time of its last start.
    std::unordered_map<std::string, double> playRecord;
    float musicLength_ = 0;
    // The kept loop: its clip, the seconds between starts (0: not playable) and when the next
    // start is due (real time).
    std::string loopName_;
    std::string loopPath_;
    double loopPeriod_ = 0;
    double loopDue_ = 0;
};

}  // namespace framework
