#pragma once

#include <functional>
#include <string_view>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace ui {

// A pooled "star" that flies over every window from where a floor lit it to the mini-game
// button's star row, then goes back to the pool.
class StarProxy : public engine::Component {
public:
    static constexpr std::string_view kTemplate = "star";
    static constexpr std::string_view kPoolPath = "Particle";
    static constexpr float kFlyTime = 1.0f;

    // Moves the star from start to end (world positions) over kFlyTime; done runs on arrival,
    // just before the star returns to the pool. A star killed on the way (its scene torn down)
    // never calls back.
    void FlyTo(engine::Vec3 start, engine::Vec3 end, std::function<void()> done);
    bool Flying() const { return tween_.IsActive(); }

    void OnDestroy() override;

private:
    void Arrive();

    engine::TweenHandle tween_;
    std::function<void()> done_;
};

}  // namespace ui
