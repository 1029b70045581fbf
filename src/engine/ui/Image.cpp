/*
 * Clamps the fill amount on read as well as write, since RegisterUiComponents can reach the field
 * directly; NaN becomes 0.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine::ui {

namespace {
float ClampFill(float amount) { return std::isnan(amount) ? 0.0f : math::Clamp01(amount); }
}  // namespace

float Image::FillAmount() const { return ClampFill(fillAmount_); }

void Image::SetFillAmount(float amount) { fillAmount_ = ClampFill(amount); }

}  // namespace engine::ui
