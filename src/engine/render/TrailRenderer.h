#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

// A ribbon left behind by a moving node: its world positions over the last `time` seconds. The
// width and colour go from the head (the newest point, age 0) to the tail (age `time`).
struct TrailPoint {
    Vec3 position;
    float age = 0;
};

class TrailRenderer : public Component {
public:
    float time = 1;
    float startWidth = 1;
    float endWidth = 0;
    // When given, the width along the trail: evenly spaced keys from head to tail, interpolated
    // linearly; startWidth and endWidth are then unused.
    std::vector<float> widthKeys;
    Color color = Color::White();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    // Oldest first. The renderer adds the node's current position as the head.
    const std::vector<TrailPoint>& Points() const { return points_; }
    void Clear() { points_.clear(); }

    // Width and colour at a fraction of the trail, 0 at the head and 1 at the tail.
    float WidthAt(float fraction) const;
    Color ColorAt(float fraction) const;

    // Ages the points, drops those older than `time`, and records the node's position when it
    // moved at least minVertexDistance from the last point. LateUpdate calls it every frame,
    // after everything has moved.
    void Advance(float dt);

    void OnEnable() override { Clear(); }
    void LateUpdate(float dt) override { Advance(dt); }

private:
    std::vector<TrailPoint> points_;
};

}  // namespace engine
