#pragma once

#include "engine/math/Vec3.h"

namespace engine {
class MeshRenderer;
class Random;
}  // namespace engine

namespace combat {

// The world-aligned box around what a mesh renderer draws.
struct Bounds {
    engine::Vec3 min;
    engine::Vec3 max;
};

Bounds WorldBounds(const engine::MeshRenderer& renderer);
// A point uniform within the box: x, y and z drawn in that order.
engine::Vec3 RandomPointIn(const Bounds& bounds, engine::Random& random);

}  // namespace combat
