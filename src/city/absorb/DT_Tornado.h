#pragma once

#include <array>
#include <limits>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "framework/bus/MsgArgs.h"

namespace engine {
class Node;
}

namespace city {

class DT_Caught;

// The absorber on a tornado model: pulls every caught part along a spiral towards the funnel,
// then straight in while it spins with the funnel ("RotatoTran"), and lets it shrink away.
class DT_Tornado : public engine::Component {
public:
    static constexpr float INDRAFT_HEIGHT_STEP = 0.03f;
    static constexpr int INDRAFT_HEIGHT_MIN_STEP = 0;
    static constexpr int INDRAFT_HEIGHT_MAX_STEP = 10;
    static constexpr std::array<float, 3> ROUTE_ANGLES{0.0f, 2.0943952f, 4.1887903f};

    ~DT_Tornado() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate(float dt) override;

    engine::Vec3 IndraftPoint();
    engine::Vec3 GetRouteCoordinate(int routeIndex, int totalRoutes) const;
    engine::Vec3 GetCoordinate() const;
    void TornadoAddItem(engine::Node* node);
    void TornadoRemoveItem(engine::Node* node);
    void ClearData();
    // Takes every part still on its way into `from` (a tornado being replaced): each flies on
    // into this one and goes home as usual; hidden house debris, already done, is let go.
    void TakeOver(DT_Tornado& from);
    engine::Vec3 GetSpiralDirection(engine::Vec3 r, float t) const;
    // Drops one caught part from the list (the part asks when it resets or goes away).
    void Remove(DT_Caught* caught);
    bool Contains(const DT_Caught* caught) const;

    float maxDistance = 20;
    float tornadoStrength = 2;
    float height = 2;
    float smallRadius = 2;
    float bigRadius = 2;
    float rotateSpeed = 120;
    float doScaleTime = 2;
    float angleSpeed = 2;
    float spiralRatio = 0.6f;
    engine::Vec3 rotationAxis{0, 1, 0};
    engine::Vec3 centralPoint;
    engine::Node* rotatoTran = nullptr;
    int level = 0;
    std::vector<DT_Caught*> caughtObject;

private:
    void RefreshRuntimeData();
    void RefreshCentralPoint();
    void OnResetAllItem(const framework::MsgArgs& args);
    engine::Quat Spin();
    bool registered_ = false;
    float spinAngle_ = std::numeric_limits<float>::quiet_NaN();  // the angle spin_ is for
    engine::Quat spin_;
};

}  // namespace city
