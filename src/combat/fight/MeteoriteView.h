#pragma once

#include <functional>

#include "engine/math/Vec3.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
}

namespace combat {

// One summoned meteorite ("Meteorite" of the pool folder "Other"): flies in a straight line
// from high above the city tornado to the boss and explodes there, taking 5 % of the boss's
// maximum hit points.
class MeteoriteView {
public:
    // Percent of the boss's maximum hit points one impact takes.
    static constexpr float meteoroliteDamage = 5.0f;
    static constexpr float IMPACT_SHAKE = 0.75f;

    explicit MeteoriteView(engine::Node* object);
    ~MeteoriteView();
    MeteoriteView(const MeteoriteView&) = delete;
    MeteoriteView& operator=(const MeteoriteView&) = delete;

    void SetData(float meteorScale, float meteorSpeed, engine::Vec3 startPos, engine::Vec3 endPos);
    // Stops the flight and gives the object back to the pool; no impact follows.
    void ClearData();

    engine::Node* go = nullptr;
    engine::Node* Tran = nullptr;
    // Called at the impact, before the effects; the manager forgets the meteorite there.
    std::function<void(MeteoriteView*)> RemoveAction;
    float MoveTime = 0;
    float speed = 50;
    float scale = 1;
    engine::TweenHandle tween;

private:
    void Impact();
};

}  // namespace combat
