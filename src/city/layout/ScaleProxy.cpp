/*
 * Drives a two-stage pop of the node's scale from a clock that OnEnable restarts and Update
 * advances until it is set to -1.
 */
#include "city/layout/ScaleProxy.h"

#include "engine/scene/Node.h"

namespace city {

namespace {
float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }
}  // namespace

void ScaleProxy::OnEnable() {
    node().SetLocalScale(0.0f);
    clock_ = 0;
}

void ScaleProxy::Update(float dt) {
    if (clock_ < 0) return;
    clock_ += dt;
    const float half = Time * 0.5f;
    const float t = clock_ - delayTime;
    if (t < 0) return;
    // A Time of 0 or less goes straight to full scale, which also keeps the divisions by `half`
    // below from seeing 0.
    if (half <= 0 || t >= 2 * half) {
        node().SetLocalScale(1.0f);
        clock_ = -1;
    } else if (t < half) {
        node().SetLocalScale(scale * OutQuad(t / half));
    } else {
        node().SetLocalScale(scale + (1 - scale) * OutQuad((t - half) / half));
    }
}

}  // namespace city
