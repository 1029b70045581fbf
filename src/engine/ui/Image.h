#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiComponents.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite from an atlas drawn over the node's rect, tinted by `color`. Only data: a front end
// draws it. Filled images show `FillAmount()` of the sprite, growing from `fillOrigin`
// (Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right, 2 top,
// 3 left), clockwise or not for the radial fill.
class Image : public Component {
public:
    std::string atlas;
    std::string sprite;
    Color color = Color::White();
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // The pointer stops at this image (and reaches the buttons and triggers above it).
    bool raycastTarget = true;
    bool preserveAspect = false;

    void SetSprite(std::string atlasName, std::string spriteName) {
        atlas = std::move(atlasName);
        sprite = std::move(spriteName);
    }

    // Always within 0..1, whatever was written (a template may hold any number).
    float FillAmount() const;
    void SetFillAmount(float amount);

private:
    friend void RegisterUiComponents();

    float fillAmount_ = 1;
};

}  // namespace engine::ui
