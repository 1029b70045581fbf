#pragma once

#include <functional>
#include <string_view>

#include "engine/math/Vec3.h"

namespace engine {
class Node;
}

namespace camera {

// Ready-made starts of the pooled effects for the screens that show them.

// Shows a pooled "CoinCount" object as the income pop-up for `amount`; `done` runs once, when it
// has hidden itself.
void StartCoinCount(engine::Node& coin, double amount, std::function<void()> done);
// Ends a pop-up early (its `done` runs) and hands it back to the pool.
void ClearCoinCount(engine::Node& coin);

// Sends a pooled "FxFly" object from `from` to `to` with the icon of the "UI" atlas: it scatters
// within kFlyCoinRadius first, at rotSpeed, then flies home at speed.
inline constexpr float kFlyCoinRadius = 0.75f;
void StartFlyCoin(engine::Node& fx, std::string_view icon, engine::Vec3 from, engine::Vec3 to, float rotSpeed = 2,
                  float speed = 5);

}  // namespace camera
