#pragma once

#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "framework/bus/MsgArgs.h"

namespace engine {
class Animator;
class Node;
}

namespace city {

// A person of the city: walks back and forth, runs from the tornado when it comes close (the
// closer the more floors are bought) and panics once caught.
class PeopleProxy : public engine::Component {
public:
    static constexpr int MIN_WALK = 15;
    static constexpr int MAX_WALK = 25;  // excluded
    static constexpr float FLEE_SPEED_MUL = 3;

    ~PeopleProxy() override;
    void Awake() override;
    void OnEnable() override;
    void Update(float dt) override;

    void RangePeople();
    void SetCrazy();
    void SetIdle();
    void RefreshFleeDis();
    // The flee distance for a count of bought floors; `current` for counts outside 1..5.
    static float FleeDistanceFor(int unlockedFloors, float current);
    bool IsCrazy() const;

    engine::Animator* animator = nullptr;
    float walkSpeed = 1;
    float curDistance = 0;
    float maxDistance = 15;
    bool isMove = true;
    bool isFlee = false;
    float fleeDis = 0;
    engine::Vec3 tornadoPos{50, 12, -9.8f};
    std::vector<engine::Node*> peopleList;

private:
    void Walk(float dt);
    void Flee(float dt);
    void StartFlee();
    void OnFloorUnlock(const framework::MsgArgs& args);
    // Set by SetCrazy: stands in for the animator's "isCrazy" when a person has no animator.
    bool crazy_ = false;
};

}  // namespace city
