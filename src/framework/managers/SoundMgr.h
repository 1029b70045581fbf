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

private:
    // Sound name -> real time of its last start.
    std::unordered_map<std::string, double> playRecord;
    float musicLength_ = 0;
};

}  // namespace framework
