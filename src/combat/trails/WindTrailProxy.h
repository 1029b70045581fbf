#pragma once

#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
class Random;
class TrailRenderer;
}  // namespace engine

namespace framework {
class RefWindTrail;
}

namespace combat {

// One streak of wind from an enemy into a fight tornado: a small object with a trail that
// travels a sampled cubic Bezier path (dipping near the start, swinging out sideways and up near
// the end) and goes back to the pool once its tail has faded. The look comes from the wind-trail
// table row of the city tornado's level.
class WindTrailProxy : public engine::Component {
public:
    // Samples of the three-key width curve written into the trail's evenly spaced width keys.
    static constexpr int WIDTH_SAMPLES = 16;
    static constexpr int PATH_RESOLUTION = 10;

    static void RegisterType();

    void Awake() override;

    void SetData(engine::Vec3 startPos, engine::Vec3 endPos);
    // Stops the travel, puts the authored trail back and returns the object to the pool.
    void ClearData();

    static const framework::RefWindTrail* GetWindTrailParam();
    static bool IsValidWindTrailParam(const framework::RefWindTrail* param);
    static int GetTornadoLevel();
    void RefreshTrailParam(const framework::RefWindTrail& param);

    // The path's points, start first and end last, none below the lower end's height.
    static std::vector<engine::Vec3> GetWindPath(engine::Vec3 startPos, engine::Vec3 endPos,
                                                 const framework::RefWindTrail& param, engine::Random& random);
    // The same into `path` (emptied first), so a trail that keeps its buffer draws no memory.
    static void GetWindPath(engine::Vec3 startPos, engine::Vec3 endPos, const framework::RefWindTrail& param,
                            engine::Random& random, std::vector<engine::Vec3>& path);
    static engine::Vec3 GetBezierPoint(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, float t);
    // A trail never starts above its target.
    static engine::Vec3 ClampStartHeight(engine::Vec3 startPos, engine::Vec3 endPos);
    static void ClampControlHeight(engine::Vec3& controlPos, engine::Vec3 startPos, engine::Vec3 endPos);
    // The three-key width curve (zero tangents) at a position 0..1 along the trail.
    static float EvaluateWidth(const framework::RefWindTrail& param, float position);

    engine::Node* m_trans = nullptr;
    engine::TrailRenderer* m_trail = nullptr;
    engine::TweenHandle m_moveTween;
    engine::TweenHandle m_recycleTween;
    float m_originTrailTime = 0;
    bool m_originEmitting = true;
    std::vector<float> m_originWidthCurve;

private:
    void KillTweens();
    bool awakeDone_ = false;
    std::vector<engine::Vec3> path_;
};

}  // namespace combat
