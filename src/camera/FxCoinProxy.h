#pragma once

#include <string_view>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace camera {

// One coin flying to a balance on screen (on a pooled "FxFly" object of the user interface):
// it pops out to a random point around where it was spawned, then flies to its target and goes
// back to the pool, once.
class FxCoinProxy : public engine::Component {
public:
    static constexpr std::string_view kTemplate = "FxFly";
    static constexpr std::string_view kIconPath = "imgIcon";
    static constexpr std::string_view kAtlas = "UI";
    static constexpr std::string_view kBigIcon = "money5";
    // The radius and speeds are given in units of the interface's space, each worth this many
    // canvas units (the 750 x 1334 reference screen is 7.5 such units wide). Taken as canvas
    // units, a coin would scatter by less than a pixel and need minutes to reach the top bar.
    static constexpr float kCanvasUnitsPerUiUnit = 100;

    engine::ui::Image* imgCoin = nullptr;
    engine::ui::RectTransform* rectTransform = nullptr;
    engine::Vec3 spawnPos;
    engine::Vec3 flyPos;
    engine::Vec3 targetPos;
    engine::TweenHandle tweener;
    bool canCollect = false;
    float rotSpeed = 2;
    float speed = 5;

    void SetData(std::string_view _iconStr);
    void SetSpeed(float rotSpeed, float speed);
    void Spawn(engine::Vec3 spawnPos, engine::Vec3 targetPos, float radius, float size);
    void Collect();
    void ClearData();

    // The scatter point at distance radius (canvas units) above spawnPos, turned by angleDeg.
    static engine::Vec3 ScatterPoint(engine::Vec3 spawnPos, float radius, int angleDeg);

    void OnDestroy() override;

private:
    bool inPool_ = true;  // guards the single return to the pool
};

}  // namespace camera
