#pragma once

#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class MeshRenderer;
}

namespace city {

class ItemEffectProxy;
class ItemProxy;
class TornadoView;

// Slides one layout prop towards the tornado at the scroll speed, hands its parts to the
// absorber once the tornado is strong enough and close enough, reveals its renderers when it
// comes into view, and returns it to the pool when it has scrolled past x = -80.
class ItemMoveProxy : public engine::Component {
public:
    static constexpr float SPEED_MUL_PER_LEVEL = 0.1f;
    static constexpr float RECYCLE_X = -80.0f;

    ~ItemMoveProxy() override;

    void Awake() override;
    void Update(float dt) override;

    void SetData(int level, bool houseMove);
    void RefreshState(const TornadoView* tornadoView);
    bool CanRigidOn() const;
    void ClearData();

    bool rigidOn = false;
    bool preOn = false;
    bool keepMove = false;
    bool isMove = false;
    bool isMoveHouseZ = false;
    int itemLevel = 1;
    engine::Vec3 moveHouseDir;
    float PosZ = 0;
    float effectDistance = 0;
    engine::Vec3 tornadoPos;
    float moveSpeed = 0;
    ItemProxy* itemProxy = nullptr;
    float houseOffest = 20;
    engine::TweenHandle tween;
    std::vector<ItemEffectProxy*> m_itemEffects;
    bool showMesh = false;
    float CameraFar = 0;
    std::vector<engine::MeshRenderer*> meshRenderers;

private:
    void Capture();
    void Scroll(float dt);
    void Reveal();
    bool InReach() const;
};

}  // namespace city
