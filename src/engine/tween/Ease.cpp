#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {
namespace {

using math::kPi;

enum class Family : uint8_t { Linear, Sine, Quad, Cubic, Quart, Expo, Back, Elastic, Bounce };
enum class Phase : uint8_t { In, Out, InOut };

struct Shape {
    Family family;
    Phase phase;
};

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t, const EaseParams& params) {
    const float period = params.period > 0 ? params.period : 0.3f;
    const float amplitude = params.amplitude > 1.0f ? params.amplitude : 1.0f;
    const float shift = period / (2 * kPi) * std::asin(1.0f / amplitude);
    const float u = t - 1.0f;
    return -(amplitude * std::exp2(10.0f * u) * std::sin((u - shift) * 2 * kPi / period));
}

// Every family is written once as its "In" curve; Out and InOut are mirrored from it so the three
// phases of a family can never disagree.
float In(Family family, float t, const EaseParams& params) {
    switch (family) {
        case Family::Linear: return t;
        case Family::Sine: return 1.0f - std::cos(t * kPi / 2);
        case Family::Quad: return t * t;
        case Family::Cubic: return t * t * t;
        case Family::Quart: return t * t * t * t;
        case Family::Expo: return std::exp2(10.0f * t - 10.0f);
        case Family::Back: return t * t * ((params.overshoot + 1.0f) * t - params.overshoot);
        case Family::Elastic: return InElastic(t, params);
        case Family::Bounce: return 1.0f - OutBounce(1.0f - t);
    }
    return t;
}

float Evaluate(Shape shape, float t, const EaseParams& params) {
    switch (shape.phase) {
        case Phase::In: return In(shape.family, t, params);
        case Phase::Out: return 1.0f - In(shape.family, 1.0f - t, params);
        case Phase::InOut:
            return t < 0.5f ? In(shape.family, 2 * t, params) / 2 : 1.0f - In(shape.family, 2 - 2 * t, params) / 2;
    }
    return t;
}

Shape ShapeOf(Ease ease) {
    switch (ease) {
        case Ease::Linear: return {Family::Linear, Phase::In};
        case Ease::InSine: return {Family::Sine, Phase::In};
        case Ease::OutSine: return {Family::Sine, Phase::Out};
        case Ease::InOutSine: return {Family::Sine, Phase::InOut};
        case Ease::InQuad: return {Family::Quad, Phase::In};
        case Ease::OutQuad: return {Family::Quad, Phase::Out};
        case Ease::InOutQuad: return {Family::Quad, Phase::InOut};
        case Ease::InCubic: return {Family::Cubic, Phase::In};
        case Ease::OutCubic: return {Family::Cubic, Phase::Out};
        case Ease::InOutCubic: return {Family::Cubic, Phase::InOut};
        case Ease::InQuart: return {Family::Quart, Phase::In};
        case Ease::OutQuart: return {Family::Quart, Phase::Out};
        case Ease::InOutQuart: return {Family::Quart, Phase::InOut};
        case Ease::InExpo: return {Family::Expo, Phase::In};
        case Ease::OutExpo: return {Family::Expo, Phase::Out};
        case Ease::InOutExpo: return {Family::Expo, Phase::InOut};
        case Ease::InBack: return {Family::Back, Phase::In};
        case Ease::OutBack: return {Family::Back, Phase::Out};
        case Ease::InOutBack: return {Family::Back, Phase::InOut};
        case Ease::InElastic: return {Family::Elastic, Phase::In};
        case Ease::OutElastic: return {Family::Elastic, Phase::Out};
        case Ease::InOutElastic: return {Family::Elastic, Phase::InOut};
        case Ease::InBounce: return {Family::Bounce, Phase::In};
        case Ease::OutBounce: return {Family::Bounce, Phase::Out};
        case Ease::InOutBounce: return {Family::Bounce, Phase::InOut};
        case Ease::Flash: return {Family::Linear, Phase::In};
        case Ease::InFlash: return {Family::Quad, Phase::In};
        case Ease::OutFlash: return {Family::Quad, Phase::Out};
        case Ease::InOutFlash: return {Family::Quad, Phase::InOut};
    }
    return {Family::Linear, Phase::In};
}

bool IsFlash(Ease ease) {
    return ease == Ease::Flash || ease == Ease::InFlash || ease == Ease::OutFlash || ease == Ease::InOutFlash;
}

// 1 at every whole flash, 0 halfway between two.
float FlashFactor(float t, int flashes) { return 0.5f + 0.5f * std::cos(2 * kPi * static_cast<float>(flashes) * t); }

}  // namespace

float EvaluateEase(Ease ease, float t, const EaseParams& params) {
    // The ends are answered exactly rather than computed: curves like Expo and Elastic only come
    // close to 0 and 1 there, and a tween must land exactly on its values.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float value = Evaluate(ShapeOf(ease), t, params);
    if (IsFlash(ease) && params.flashes > 0) return value * FlashFactor(t, params.flashes);
    return value;
}

}  // namespace engine
