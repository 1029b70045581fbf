#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}

namespace combat {

// One weapon of the fight tornado: spins its rocks and strikes on a fixed cadence (every
// 3 / attackSpeedMul seconds) while it is shown.
class WeaponProxy : public engine::Component {
public:
    static constexpr float TORNADOAD_ATTACK_INTERVALTIME_MUL = 1.0f;
    static constexpr float ATTACK_INTERVAL = 3.0f;
    static constexpr std::string_view UPGRADE_FX_NAME = "FX_weaponUP";

    static void RegisterType();

    void Awake() override;
    void Update(float dt) override;

    void RefreshSpeed(float speed, float speedMul);
    // Shows rock i only when rockLevel >= i; -1 hides them all.
    void RefreshRock(int rockLevel);

    float Speed = 0;
    float attackSpeedMul = 1;
    bool CanAttack = false;
    std::vector<std::function<void()>> attackEvent;
    engine::Vec3 insideDir{0, 1, 0};
    std::vector<engine::Node*> rockList;
    float curTime = 0;

private:
    std::vector<std::function<void()>> firing_;
};

}  // namespace combat
