#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "framework/bus/MsgArgs.h"

namespace engine {
class Node;
class ParticleSystem;
}

namespace city {

class DT_Tornado;
class TornadoSound;

// The tornado that is shown: its level, its reach, its sound and its upgrade effect. Lives on
// the tornado group node ("Group_LV{n}"); the world view re-arms it whenever the group becomes
// the active one.
class TornadoView : public engine::Component {
public:
    static constexpr float MUSIC_VOLUME = 0.3f;
    // The looping wind every tornado blows; its sources decide only whether it is heard.
    static constexpr std::string_view WIND_CLIP = "Wind";

    ~TornadoView() override;
    void Awake() override;

    void SetData(int level);
    void SetMusic();
    void SetEffectDistance();
    void PlayFx();
    void ClearData();
    // Hands every part still flying into `previous` on to this tornado.
    void TakeOver(TornadoView& previous);
    engine::Vec3 GetMeteoritePos() const;
    // Reach by tornado level (1..10); `fallback` outside that range.
    static int EffectDistanceFor(int level, int fallback);

    engine::Node* itemGO() const { return &node(); }
    engine::Node* Trans() const { return &node(); }

    engine::ParticleSystem* upgradeFX = nullptr;
    std::vector<TornadoSound*> audioSourceList;
    DT_Tornado* dT_Tornado = nullptr;
    int level = 0;
    int effectDistance = 0;

    // The looping source heard: the loudest active one, or nullptr when all are silent.
    const TornadoSound* LoudestSound() const;
    // WIND_CLIP while a source is heard (the tornado is shown and music allows it), else empty.
    std::string_view WindClip() const;

private:
    void OnOpenMusicChange(const framework::MsgArgs& args);
    bool registered_ = false;
};

}  // namespace city
