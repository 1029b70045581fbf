#pragma once

#include <cstdint>

namespace engine {

// Shapes of a tween's progress over time. Every ease maps 0 to exactly 0 and 1 to exactly 1, so a
// tween always starts and ends on its exact values whatever the curve does in between.
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    // Linear, InQuad, OutQuad and InOutQuad that drop back to the start `flashes` times on the
    // way (blinking fades); with no flashes they are their plain curves.
    Flash, InFlash, OutFlash, InOutFlash,
};

// The tunable parts of some curves; the defaults give the usual look.
struct EaseParams {
    float overshoot = 1.70158f;  // Back: how far past the ends it swings
    float amplitude = 1.0f;      // Elastic: height of the wobble, at least 1
    float period = 0.3f;         // Elastic: length of one wobble as a fraction of the tween
    int flashes = 0;             // Flash curves: how many times the value drops back to the start
};

// Progress of `ease` at t in [0, 1]; t outside is clamped.
float EvaluateEase(Ease ease, float t, const EaseParams& params = {});

}  // namespace engine
