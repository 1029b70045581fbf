#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
class Rigidbody;
class SphereCollider;
}  // namespace engine

namespace framework {
class RefMiniGame;
}

namespace minigame {

// The player's tornado in the arena: a body pushed by the stick at the stage's speed, one
// model set of six growing stages, and the pull it puts on loose fragments.
class TornadoPlayerView {
public:
    static constexpr std::string_view kTemplate = "Tornado_Player";
    static constexpr std::string_view kPoolFolder = "Tornado";
    static constexpr float kReboundTime = 0.2f;
    // Where the player waits out of sight once the game is over.
    static constexpr engine::Vec3 kParkPosition{0, 5000, 0};
    static constexpr std::array<int, 7> kDamageList{0, 10, 20, 50, 200, 400, 700};
    static constexpr std::array<float, 4> kSpeedMul{0, 1.2f, 4, 15};

    // Takes over a "Tornado_Player" instance: its body, its heading "Items" and its model sets
    // under "Root".
    explicit TornadoPlayerView(engine::Node& node);
    ~TornadoPlayerView();
    TornadoPlayerView(const TornadoPlayerView&) = delete;
    TornadoPlayerView& operator=(const TornadoPlayerView&) = delete;

    // Stage 1 at a start point (the scene's origin when it has none), the arena's model set.
    void SetData(const framework::RefMiniGame& refMini, const std::vector<engine::Node*>& birthPosList,
                 engine::Node* sceneOrigin);
    // The stage's model, camera point, pull, damage, speed and trigger size.
    void RefreshData();
    void Drag(engine::Vec3 dir);
    void PointUp();
    void Update(float dt);
    void Rebound();
    // Keeps the tornado on the arena's ground (x and z between the corners); without bounds it
    // may go anywhere.
    void SetBounds(engine::Vec3 min, engine::Vec3 max);
    // After every level gain: a stage more at the levels of the arena's list.
    void ViewLevelUp();
    // Out of sight, every stage model reset, back to the pool.
    void ClearData();

    // The camera's lead: the distance to the stage's camera point x 0.02.
    float CameraOffest() const;
    float SpeedMul() const;

    engine::Node* itemGO = nullptr;
    engine::Node* Trans = nullptr;
    engine::Rigidbody* rigidbody = nullptr;
    engine::SphereCollider* collider = nullptr;
    engine::Node* itemRoot = nullptr;
    engine::Node* rootTran = nullptr;
    engine::Node* tornadoRoot = nullptr;
    std::vector<engine::Node*> tornadoList;
    engine::Node* cameraTran = nullptr;
    engine::Node* expPosTran = nullptr;
    engine::Vec3 cameraOffest;
    const framework::RefMiniGame* refMiniGame = nullptr;
    bool isMove = false;
    bool allowMove = true;
    float speed = 1.5f;
    float reboundForce = 3;
    engine::Vec3 moveDir;
    engine::Vec3 posOffest;
    engine::Vec3 prePos;
    float attractionForce = 1;
    float rotationForce = 8;
    float liftForce = 2;
    float stopRadius = 0.05f;
    int Level = 1;
    int ViewLevel = 1;
    int Damage = 0;
    std::vector<int> levelList{5, 25, 45, 60, 80};
    int PlayerLevel() const;

private:
    void SetRotationForce();
    void SetSetValues(int playerLevel);
    void SetStageValues(int playerLevel, int stage);
    engine::Node* StageModel(int stage) const;
    void StopMoving();

    void KeepInBounds();

    bool bounded_ = false;
    engine::Vec3 boundsMin_;
    engine::Vec3 boundsMax_;
    engine::TweenHandle reboundTimer_;
    engine::TweenHandle punch_;
};

}  // namespace minigame
