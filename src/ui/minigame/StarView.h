#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/math/Vec3.h"

namespace engine {
class Animator;
class Node;
class ParticleSystem;
}  // namespace engine

namespace ui {

// One slot of the mini-game button's star row: dark until a star lands in it, then lit with a
// pop and a burst.
class StarView {
public:
    static constexpr std::string_view kLitPath = "Image";
    static constexpr std::string_view kFxPath = "Image/fx_AchievementExplosion";
    static constexpr std::string_view kScaleState = "StarsScale_2";

    explicit StarView(engine::Node& slot);
    StarView(const StarView&) = delete;
    StarView& operator=(const StarView&) = delete;

    void SetActive(bool active);
    // Lit, with the slot's pop animation and the burst.
    void ShowStar();
    void HindStar();
    // Shown, nothing flying to it, not lit yet.
    bool CanAddStar() const;
    bool IsLit() const;
    bool IsShown() const;
    bool IsFlying() const { return isFly; }
    // A pooled star flies from the world position to the slot, which lights on arrival; then
    // done. Without the star's template the slot lights at once, so no earned star is lost.
    void AddStar(engine::Vec3 position, std::function<void()> done);

    engine::Node& Node() const { return *node_; }

private:
    void Land(const std::function<void()>& done);

    engine::Node* node_;
    engine::Node* lit_ = nullptr;
    engine::ParticleSystem* fx_ = nullptr;
    engine::Animator* animator_ = nullptr;
    bool isFly = false;
    // A flying star outlives nothing: it checks this before it lights a slot that is gone.
    std::shared_ptr<StarView*> self_ = std::make_shared<StarView*>(this);
};

}  // namespace ui
