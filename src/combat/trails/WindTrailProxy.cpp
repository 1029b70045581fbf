/*
 * Flies one pooled streak from a start point to an end point. SetData is the entry: it stops what
 * still runs, picks the table row for the tornado level, shapes the trail, builds the curve into
 * path_ and starts the move. The end of the move starts a delay, and the end of the delay runs
 * ClearData. The trail renderer is reused from flight to flight, so Awake must store its authored
 * values before a row overwrites them, and ClearData writes them back.
 */
#include "combat/trails/WindTrailProxy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/CityLink.h"
#include "economy/WorldMgr.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Node.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "framework/data/RefWindTrail.h"
#include "framework/pool/ObjectPool.h"

namespace combat {

using framework::RefWindTrail;

void WindTrailProxy::RegisterType() { engine::ComponentRegistry::Instance().Register<WindTrailProxy>("WindTrailProxy"); }

// SetData calls this as well, so the flag lets the body run just once. A second run would store a
// row's values as the authored ones, and ClearData would then restore the wrong look.
void WindTrailProxy::Awake() {
    if (awakeDone_) return;
    awakeDone_ = true;
    m_trans = &node();
    m_trail = node().GetComponent<engine::TrailRenderer>();
    if (m_trail) {
        m_originTrailTime = m_trail->time;
        m_originEmitting = m_trail->emitting;
        m_originWidthCurve = m_trail->widthKeys;
    }
}

// Both handles go together: a recycle left from an earlier flight would send the object to the
// pool in the middle of the next one.
void WindTrailProxy::KillTweens() {
    m_moveTween.Kill();
    m_moveTween = {};
    m_recycleTween.Kill();
    m_recycleTween = {};
}

void WindTrailProxy::SetData(engine::Vec3 startPos, engine::Vec3 endPos) {
    Awake();
    KillTweens();
    node().SetActive(true);
    const RefWindTrail* param = GetWindTrailParam();
    if (!IsValidWindTrailParam(param)) {
        // Without a usable row the flight ends before it starts, and the object goes straight
        // back.
        ClearData();
        return;
    }
    // Lowered before the path and the duration are worked out, so both use the start the object
    // really gets.
    startPos = ClampStartHeight(startPos, endPos);
    node().SetPosition(startPos);
    node().SetLocalScale(1.0f);
    node().SetRotation(engine::Quat::Identity());
    if (m_trail) {
        RefreshTrailParam(*param);
        // Clearing comes after the jump to the start; otherwise the trail could draw a line from
        // the object's last place.
        m_trail->Clear();
    }
    GetWindPath(startPos, endPos, *param, engine::Random::Instance(), path_);
    // The time comes from the straight distance, not from the longer curve: 10 units at MoveSpeed
    // 5 take 2 seconds, and a wider bend is simply flown faster.
    const float duration = (endPos - startPos).Length() / param->MoveSpeed;
    // Copied out of the row so that the completion callback does not hold on to the row pointer.
    const float recycleDelay = param->RecycleDelay;
    m_moveTween = engine::tween::PathFrom(&node(), path_, duration, engine::PathType::Linear)
                      .SetEase(engine::Ease::InOutSine)
                      .OnComplete([this, recycleDelay] {
                          m_moveTween = {};
                          m_recycleTween = engine::tween::DelayedCall(recycleDelay, [this] { ClearData(); }, true);
                      });
}

void WindTrailProxy::ClearData() {
    KillTweens();
    if (m_trail) {
        m_trail->time = m_originTrailTime;
        m_trail->emitting = m_originEmitting;
        m_trail->widthKeys = m_originWidthCurve;
    }
    // Recycling is the last step, so the object enters the pool with its authored trail already in
    // place.
    framework::ObjectPool::Instance().Recycle(&node());
}

const RefWindTrail* WindTrailProxy::GetWindTrailParam() {
    const auto& rows = RefWindTrail::cacheMap();
    if (rows.empty()) {
        engine::Log::Error("RefWindTrail config is empty.");
        return nullptr;
    }
    const int level = GetTornadoLevel();
    if (const RefWindTrail* exact = rows.Find(level)) return exact;
    // With no row for the level, the row with the nearest key wins. For keys 1, 5 and 10, level 7
    // has distances 6, 2 and 3 and takes row 5; on a tie the row met first stays, because the
    // comparison is strict.
    const RefWindTrail* nearest = nullptr;
    int nearestKey = 0;
    for (const auto& entry : rows) {
        const bool nothingKept = nearestKey == 0;
        if (nothingKept || std::abs(entry.key - level) < std::abs(nearestKey - level)) {
            nearestKey = entry.key;
            nearest = &entry.value;
        }
    }
    return nearest;
}

bool WindTrailProxy::IsValidWindTrailParam(const RefWindTrail* param) {
    if (!param) {
        engine::Log::Error("WindTrail param is null.");
        return false;
    }
    // Both values are divisors later, MoveSpeed for the flight time and BezierSegmentCount for the
    // curve step, so zero must not get through.
    if (param->MoveSpeed <= 0 || param->BezierSegmentCount <= 0) {
        engine::Log::Error("WindTrail param is invalid. Level:" + std::to_string(param->Level));
        return false;
    }
    return true;
}

// The city's own level comes first, then the current world's unlocked floor count, and 1 when
// there is neither.
int WindTrailProxy::GetTornadoLevel() {
    if (const auto level = City().CityTornadoLevel()) return *level;
    if (const economy::WorldInfo* world = economy::CurrentWorld()) return world->GetUnlockFloorNum();
    return 1;
}

float WindTrailProxy::EvaluateWidth(const RefWindTrail& param, float position) {
    const float times[3] = {param.WidthStartTime, param.WidthPeakTime, param.WidthEndTime};
    const float widths[3] = {param.StartWidth, param.PeakWidth, param.EndWidth};
    if (position <= times[0]) return widths[0];
    for (int i = 0; i < 2; ++i) {
        if (position <= times[i + 1]) {
            const float span = times[i + 1] - times[i];
            if (span <= 0) return widths[i + 1];
            // Zero tangents on both keys: a smooth step between their values.
            const float s = (position - times[i]) / span;
            const float h = s * s * (3.0f - 2.0f * s);
            return widths[i] + (widths[i + 1] - widths[i]) * h;
        }
    }
    return widths[2];
}

void WindTrailProxy::RefreshTrailParam(const RefWindTrail& param) {
    if (!m_trail) return;
    m_trail->time = param.TrailTime;
    m_trail->widthKeys.resize(WIDTH_SAMPLES);
    for (int i = 0; i < WIDTH_SAMPLES; ++i) {
        // Dividing by the sample count less one puts the first sample at exactly 0 and the last at
        // exactly 1.
        const float position = static_cast<float>(i) / static_cast<float>(WIDTH_SAMPLES - 1);
        m_trail->widthKeys[static_cast<size_t>(i)] = EvaluateWidth(param, position);
    }
}

engine::Vec3 WindTrailProxy::ClampStartHeight(engine::Vec3 startPos, engine::Vec3 endPos) {
    startPos.y = std::min(startPos.y, endPos.y);
    return startPos;
}

void WindTrailProxy::ClampControlHeight(engine::Vec3& controlPos, engine::Vec3 startPos, engine::Vec3 endPos) {
    controlPos.y = std::max(controlPos.y, std::min(startPos.y, endPos.y));
}

// The four weights sum to 1. At t = 0 only p0 counts and at t = 1 only p3; at t = 0.5 they are
// 1/8, 3/8, 3/8 and 1/8.
engine::Vec3 WindTrailProxy::GetBezierPoint(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

std::vector<engine::Vec3> WindTrailProxy::GetWindPath(engine::Vec3 startPos, engine::Vec3 endPos, const RefWindTrail& param,
                                                      engine::Random& random) {
    std::vector<engine::Vec3> path;
    GetWindPath(startPos, endPos, param, random, path);
    return path;
}

void WindTrailProxy::GetWindPath(engine::Vec3 startPos, engine::Vec3 endPos, const RefWindTrail& param,
                                 engine::Random& random, std::vector<engine::Vec3>& path) {
    const engine::Vec3 up = engine::Vec3::Up();
    const engine::Vec3 down = engine::Vec3::Down();
    const engine::Vec3 d = endPos - startPos;
    const float length = d.Length();
    engine::Vec3 dir = length > 1e-5f ? d / length : engine::Vec3::Zero();
    if (dir.SqrLength() < 1e-10f) dir = {0, 0, 1};
    // The flight direction turned a quarter circle in the ground plane. A vertical flight leaves
    // it with no length, so the x axis stands in.
    engine::Vec3 side{-dir.z, 0.0f, dir.x};
    const float sideLength = side.Length();
    side = sideLength > 1e-5f ? side / sideLength : engine::Vec3::Zero();
    if (side.SqrLength() < 1e-10f) side = {1, 0, 0};

    // The draws are separate statements in a fixed order, so the same random state gives the same
    // path; reordering them would change it.
    const float r = random.Range(0.0f, 1.0f);
    const float sideOff = random.Range(param.SideOffsetMin, param.SideOffsetMax);
    const float downArc = random.Range(param.DownArcOffsetMin, param.DownArcOffsetMax);
    const float heightOff = random.Range(param.HeightOffsetMin, param.HeightOffsetMax);

    const float sign = r > 0.5f ? 1.0f : -1.0f;
    const float lateral = sign * sideOff * param.SideAngleMul;
    // Clamped rates keep both control points between the two ends along the line, before the
    // offsets are added.
    const float c1 = std::clamp(param.ControlRate1, 0.0f, 1.0f);
    const float c2 = std::clamp(param.ControlRate2, 0.0f, 1.0f);
    const float minY = std::min(startPos.y, endPos.y);

    // The first control point only dips, and not below the lower end: from height 0 to 2 with c1 =
    // 0.25 and downArc 1 it would lie at -0.5 and is raised to 0.
    engine::Vec3 p1 = startPos + d * c1 + down * downArc;
    p1.y = std::max(p1.y, minY);
    engine::Vec3 p2 = startPos + d * c2 + side * (lateral * param.OuterArcMul) + down * (downArc * param.DownControlMul) +
                      up * (heightOff * param.HeightControlMul);
    ClampControlHeight(p2, startPos, endPos);

    const int segments = param.BezierSegmentCount;
    path.clear();
    path.reserve(static_cast<size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        engine::Vec3 point = GetBezierPoint(startPos, p1, p2, endPos, t);
        // With all four curve points at or above minY the curve is too, so this catches rounding
        // alone.
        point.y = std::max(point.y, minY);
        path.push_back(point);
    }
}

}  // namespace combat
