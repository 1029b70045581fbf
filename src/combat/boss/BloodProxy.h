#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine::ui {
class Image;
}

namespace combat {

// A floating hit-point bar with a trailing fill that catches up over half a second; the
// mini-game's buildings wear it.
class BloodProxy : public engine::Component {
public:
    static constexpr float CATCH_UP_TIME = 0.5f;

    static void RegisterType();

    void Awake() override;

    void SetData(int hp);
    void DoDamage(int damage);
    // Back to the pool, once.
    void ClearData();

    engine::ui::Image* imgMaskFill = nullptr;
    engine::ui::Image* imgFill = nullptr;
    engine::TweenHandle tween;
    int HP = 0;
    int MaxHP = 0;
    bool isDeath = false;
    bool isRecycle = false;
    std::function<void()> deathAction;
};

}  // namespace combat
