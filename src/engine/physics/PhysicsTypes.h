#pragma once

#include "engine/math/Vec3.h"

namespace engine {

class Collider;
class Node;

// How AddForce and AddTorque read their vector.
enum class ForceMode {
    Force,           // a continuous force over the next step (mass-dependent)
    Acceleration,    // a continuous acceleration over the next step (ignores mass)
    Impulse,         // an instant change of momentum (mass-dependent)
    VelocityChange,  // an instant change of velocity (ignores mass)
};

// Kept for content that states it; the engine always writes a body's pose after each fixed step.
enum class RigidbodyInterpolation { None, Interpolate };

// Whether a query reports trigger volumes.
enum class QueryTriggers { Collide, Ignore };

// Surface response of a collider. Bullet combines the two surfaces of a contact by multiplying
// their values, so a bounce needs both surfaces bouncy.
struct PhysicsMaterial {
    float bounciness = 0;  // 0: no bounce, 1: the speed of approach is kept
    float friction = 0.6f;
};

struct RaycastHit {
    Node* node = nullptr;
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

inline constexpr int kAllLayers = ~0;

}  // namespace engine
