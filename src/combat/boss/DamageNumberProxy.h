#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace combat {

// A damage number over a boss ("HP" of the pool folder "Other"): rises and fades each time it
// is shown, then goes back to the pool by itself.
class DamageNumberProxy : public engine::Component {
public:
    static void RegisterType();

    void OnEnable() override;
    void OnDisable() override;
    // Starts the rise again from where the number is now, by height instead of riseHeight.
    void Rise(float height);

    float riseHeight = 60;
    float lifeTime = 0.8f;

private:
    engine::TweenHandle tween_;
};

}  // namespace combat
