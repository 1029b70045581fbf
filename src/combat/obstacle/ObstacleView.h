#pragma once

#include <string_view>
#include <vector>

#include "combat/boss/ShadowGroup.h"
#include "engine/math/Vec3.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
namespace ui {
class Image;
}
}  // namespace engine

namespace combat {

class RenTIProxy;

// One small obstacle ("SmallObstacle" of the pool folder "Item"): shows the item of the world's
// theme and size, slides in with the city's flow, loses one hit point every quarter second once
// it has arrived, then spins into the city tornado and pays ten seconds of income.
class ObstacleView {
public:
    static constexpr float DAMAGE_TIME = 0.25f;
    static constexpr std::string_view HP_NODE_NAME = "Hp";
    static constexpr std::string_view HP_FILL_PATH = "Hp/BG/mask/progress1";
    static constexpr int MAX_HP = 40;
    static constexpr float ARRIVE_TIME = 3.0f;
    static constexpr float INDRAFT_TIME = 0.4f;
    static constexpr float REMOVE_DELAY = 0.5f;
    static constexpr double REWARD_SECONDS = 10.0;

    // The final distance from the tornado by unlocked floor count (0 outside 1..10).
    static float DistanceFor(int floors);

    explicit ObstacleView(engine::Node* object);
    ~ObstacleView();
    ObstacleView(const ObstacleView&) = delete;
    ObstacleView& operator=(const ObstacleView&) = delete;

    void InitItem();
    void SetPos();
    void StartAttack(float distance);
    void DoDamage(int damage);
    // The damage timer.
    void Update(float dt);
    void IndraftRotato();
    // Tweens stopped, the item put back as it was, the object back to the pool.
    void ClearView();
    void CacheShadows();
    void RestoreShadows();
    void SetShadowAlpha(float alpha) { shadows.SetAlpha(alpha); }
    bool CanPlayWindTrail() const;

    engine::Vec3 GetWindTrailStartPos();
    bool IsLevelOneTornado() const;
    engine::Vec3 GetRandomBodyPos();
    bool TryGetRandomChildBodyPos(engine::Vec3& pos) const;
    bool IsChildPointObstacle() const;
    static bool IsValidBodyPoint(const engine::Node& child);

    engine::Node* go = nullptr;
    engine::Node* Trans = nullptr;
    engine::ui::Image* imgHp = nullptr;
    engine::Node* hpGo = nullptr;
    engine::Node* showItem = nullptr;
    RenTIProxy* renTiProxy = nullptr;
    int index = 0;
    engine::TweenHandle tween;
    engine::TweenHandle rotatoTween;
    engine::Vec3 orinalPos;
    engine::Vec3 orinalScale;
    engine::Vec3 orinalEuler;
    std::vector<engine::Node*> itemList;
    int HP = 0;
    int maxHP = MAX_HP;
    float time = 0;
    ShadowGroup shadows;

private:
    void KillTweens();
    void Reward();
};

}  // namespace combat
