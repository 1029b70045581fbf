#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Collider;
class MeshRenderer;
class Node;
}  // namespace engine

namespace city {
class ItemRandowShowProxy;
class PeopleProxy;
struct ItemInfo;
}  // namespace city

namespace combat {
class BloodProxy;
}

namespace minigame {

class CellView;
class TornadoPlayerView;
class TriggerProxy;

// One building of the arena: a level (its group's place), hit points on a floating bar, and the
// fragments it breaks into. A strong enough tornado takes it at once; a weaker one wears it
// down while inside, and from level 5 on it only bounces off.
class ArchitectureView {
public:
    static constexpr int kArchitectureLayer = 13;
    static constexpr std::array<int, 7> kHPList{0, 20, 60, 200, 500, 1000, 2000};
    static constexpr float kDamageInterval = 0.3f;
    // From this level on a tornado that is too weak bounces off instead of staying inside.
    static constexpr int kReboundAbove = 4;
    static constexpr std::string_view kBloodPosName = "BloodPos";
    static constexpr std::string_view kBloodTemplate = "Canvas_Blood";
    static constexpr std::string_view kBloodFolder = "Other";
    static constexpr std::string_view kExpTemplate = "EXPCount";
    static constexpr std::string_view kExpFolder = "Particle";
    static constexpr std::string_view kLayerError = "道具层级不对！";

    // Takes over a building instance: its trigger, renderer, people, variants and fragments.
    explicit ArchitectureView(engine::Node& node);
    ~ArchitectureView();
    ArchitectureView(const ArchitectureView&) = delete;
    ArchitectureView& operator=(const ArchitectureView&) = delete;

    void SetData(int level, const city::ItemInfo& record, TornadoPlayerView* player);
    void SetMeshActive(bool show);
    void EnterTornado(engine::Node& other);
    void ExitTornado(engine::Node& other);
    void Update(float dt);
    void DoDamage();
    void Death();
    // Bar, fragments and building back to the pool.
    void ClearData();

    int HP() const;

    engine::Node* itemGO = nullptr;
    engine::Node* Trans = nullptr;
    engine::Node* bloodPos = nullptr;
    engine::Collider* collider = nullptr;
    TriggerProxy* trigger = nullptr;
    TornadoPlayerView* playerView = nullptr;
    combat::BloodProxy* bloodProxy = nullptr;
    city::PeopleProxy* peopleProxy = nullptr;
    city::ItemRandowShowProxy* showProxy = nullptr;
    engine::MeshRenderer* mesh = nullptr;
    int Level = 1;
    bool isDestory = false;
    bool inTornado = false;
    std::vector<std::unique_ptr<CellView>> cells;
    float curTime = 0;

private:
    void TakeBloodBar();
    void ShowExp();

    // The building's node may go with its scene before this view does.
    engine::ComponentRef<TriggerProxy> triggerRef_;
    engine::TweenHandle shake_;
    engine::Vec3 restScale_ = engine::Vec3::One();
};

}  // namespace minigame
