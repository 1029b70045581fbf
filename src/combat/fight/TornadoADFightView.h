#pragma once

#include "engine/math/Vec3.h"

namespace engine {
class Node;
}

namespace combat {

class TornadoFightInfo;

// The ad tornado's scene object ("Attack_Tornado_AD"): a second attacker, granted by a rewarded
// video, that strikes every 1.5 s for half the fight tornado's damage while the world has a boss.
class TornadoADFightView {
public:
    static constexpr float AD_MULTIPLY = 0.5f;
    static constexpr float TORNADOAD_ATTACK_INTERVALTIME = 3.0f;
    static constexpr float TORNADOAD_ATTACK_INTERVALTIME_MUL = 2.0f;

    explicit TornadoADFightView(engine::Node* object);

    void RefreshView();
    void RefreshTornado();
    void DoDamage();
    void Update(float dt);
    // Back to the pool.
    void ClearData();
    // The view's position raised by its vertical scale.
    engine::Vec3 GetCentralPoint() const;
    engine::Vec3 GetRandomBodyPos(engine::Vec3 enemyPos);
    engine::Vec3 GetRandomFallbackBodyPos(engine::Vec3 enemyPos) const;

    engine::Node* go = nullptr;
    engine::Node* Tran = nullptr;
    TornadoFightInfo* info = nullptr;
    // The node carrying the ad tornado's body; nullptr when the template has none.
    engine::Node* m_tornado = nullptr;
    float curTime = 0;
};

}  // namespace combat
