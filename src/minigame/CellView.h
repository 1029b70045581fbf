#pragma once

#include <string_view>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Collider;
class Node;
class Rigidbody;
}  // namespace engine

namespace minigame {

class TornadoPlayerView;
class TriggerProxy;

// One fragment of an arena building: held still until its building breaks, then loose; once
// the player's funnel takes it, it spirals up around the tornado until it leaves the funnel (or
// has been loose for 4 s) and shrinks away.
class CellView {
public:
    // The pool's name for a fragment of the one building whose pieces never time out.
    static constexpr std::string_view kHouseParentName = "fenceItem/MiniGameItem/LV1_Scenes_4/LV6(Clone)";
    static constexpr std::string_view kTornadoTag = "Tornado";
    static constexpr float kSelfRotationForce = 0.02f;
    static constexpr float kDisIntervalTime = 4;
    static constexpr float kDisappearTime = 2;
    static constexpr float kTimeTolerance = 1e-4f;
    // Degrees of orbit per unit of the player's rotation force and second.
    static constexpr float kOrbitDegrees = 175;

    explicit CellView(engine::Node& node);
    ~CellView();
    CellView(const CellView&) = delete;
    CellView& operator=(const CellView&) = delete;

    // Remembers the rest pose and holds the fragment still, untouchable.
    void SetData(TornadoPlayerView* player);
    // The building broke: physics takes the fragment.
    void Active();
    void EnterTornado(engine::Node& other);
    void ExitTornado(engine::Node& other);
    void Update(float dt);
    // Shrinks away, once.
    void Disappear();
    // Back to the rest pose under its building, unsubscribed.
    void ClearData();

    engine::Node* itemGO = nullptr;
    engine::Node* Trans = nullptr;
    engine::Rigidbody* rigidbody = nullptr;
    engine::Collider* collider = nullptr;
    TriggerProxy* trigger = nullptr;
    engine::Vec3 oriLocalPos;
    engine::Vec3 oriLocalAngle;
    engine::Vec3 oriLocalScale;
    engine::Node* oriParent = nullptr;
    TornadoPlayerView* playerView = nullptr;
    engine::Node* tornadoCenter = nullptr;
    bool isActive = false;
    bool isDestory = false;
    bool isHouse = false;
    float selfRotationForce = kSelfRotationForce;
    engine::Vec3 rotationSense;
    bool indraft = false;
    engine::TweenHandle tween;
    float disIntervalTime = kDisIntervalTime;
    float curTime = 0;

private:
    void Pull(float dt);
    void Vanished();
    engine::Vec3 ColliderSize() const;

    // The fragment's node may go with its scene before this view does.
    engine::ComponentRef<TriggerProxy> triggerRef_;
};

}  // namespace minigame
