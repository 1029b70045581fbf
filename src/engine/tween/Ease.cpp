#include "engine/tween/Ease.h"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "engine/math/MathUtil.h"

namespace engine {
namespace {

using math::kPi;

enum class Family : uint8_t { Linear, Sine, Quad, Cubic, Quart, Expo, Back, Elastic, Bounce };
enum class Phase : uint8_t { In, Out, InOut };

struct Shape {
    Family family;
    Phase phase;
    bool flashes;  // the Flash curves: drop back to the start between flashes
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

// In the order of the Ease enumerators.
constexpr Shape kShapes[] = {
    {Family::Linear, Phase::In, false},
    {Family::Sine, Phase::In, false},    {Family::Sine, Phase::Out, false},    {Family::Sine, Phase::InOut, false},
    {Family::Quad, Phase::In, false},    {Family::Quad, Phase::Out, false},    {Family::Quad, Phase::InOut, false},
    {Family::Cubic, Phase::In, false},   {Family::Cubic, Phase::Out, false},   {Family::Cubic, Phase::InOut, false},
    {Family::Quart, Phase::In, false},   {Family::Quart, Phase::Out, false},   {Family::Quart, Phase::InOut, false},
    {Family::Expo, Phase::In, false},    {Family::Expo, Phase::Out, false},    {Family::Expo, Phase::InOut, false},
    {Family::Back, Phase::In, false},    {Family::Back, Phase::Out, false},    {Family::Back, Phase::InOut, false},
    {Family::Elastic, Phase::In, false}, {Family::Elastic, Phase::Out, false}, {Family::Elastic, Phase::InOut, false},
    {Family::Bounce, Phase::In, false},  {Family::Bounce, Phase::Out, false},  {Family::Bounce, Phase::InOut, false},
    {Family::Linear, Phase::In, true},
    {Family::Quad, Phase::In, true},     {Family::Quad, Phase::Out, true},     {Family::Quad, Phase::InOut, true},
};
static_assert(std::size(kShapes) == static_cast<size_t>(Ease::InOutFlash) + 1);

Shape ShapeOf(Ease ease) {
    const auto index = static_cast<size_t>(ease);
    return index < std::size(kShapes) ? kShapes[index] : kShapes[0];
}

// 1 at every whole flash, 0 halfway between two.
float FlashFactor(float t, int flashes) { return 0.5f + 0.5f * std::cos(2 * kPi * static_cast<float>(flashes) * t); }

}  // namespace

float EvaluateEase(Ease ease, float t, const EaseParams& params) {
    // The ends are answered exactly rather than computed: curves like Expo and Elastic only come
    // close to 0 and 1 there, and a tween must land exactly on its values.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const Shape shape = ShapeOf(ease);
    const float value = Evaluate(shape, t, params);
    if (shape.flashes && params.flashes > 0) return value * FlashFactor(t, params.flashes);
    return value;
}

}  // namespace engine
