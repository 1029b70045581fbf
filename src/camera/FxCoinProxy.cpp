/*
 * Flies one pooled coin in two tween legs, a scatter and then the way home. SetData and SetSpeed
 * prepare the object, and Spawn places it and starts the scatter. The end of that leg calls
 * Collect, whose own leg ends in ClearData and the return to the pool. Both legs share one tween
 * handle, so starting or ending a leg kills the one before. Speeds must be set before Spawn, which
 * reads rotSpeed at once.
 */
#include "camera/FxCoinProxy.h"

#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/pool/ObjectPool.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"

namespace camera {

namespace {

constexpr engine::Vec2 kBigIconSize{70, 70};
constexpr engine::Vec2 kIconSize{58, 58};

// A zero speed would make the move last forever; the coin then arrives at once.
float TravelTime(float distance, float speed) { return speed > 0 ? distance / speed : 0.0f; }

}  // namespace

engine::Vec3 FxCoinProxy::ScatterPoint(engine::Vec3 from, float radius, int angleDeg) {
    // Angle 0 is straight up and growing angles turn towards negative x: with radius 75, 90
    // degrees gives (from.x - 75, from.y).
    const float a = static_cast<float>(angleDeg) * engine::math::kDeg2Rad;
    return {from.x - radius * std::sin(a), from.y + radius * std::cos(a), from.z};
}

void FxCoinProxy::SetData(std::string_view _iconStr) {
    if (engine::Node* icon = node().Find(kIconPath)) imgCoin = icon->GetComponent<engine::ui::Image>();
    rectTransform = node().GetComponent<engine::ui::RectTransform>();
    framework::Util::SetSprite(imgCoin, _iconStr, kAtlas, false);
    canCollect = false;
    inPool_ = false;
    node().SetActive(true);
    if (rectTransform) rectTransform->SetSize(_iconStr == kBigIcon ? kBigIconSize : kIconSize);
}

void FxCoinProxy::SetSpeed(float _rotSpeed, float _speed) {
    rotSpeed = _rotSpeed;
    speed = _speed;
}

void FxCoinProxy::Spawn(engine::Vec3 _spawnPos, engine::Vec3 _targetPos, float radius, float size) {
    inPool_ = false;
    node().SetPosition(_spawnPos);
    spawnPos = _spawnPos;
    targetPos = _targetPos;
    node().SetLocalScale(size);
    const float scatter = radius * kCanvasUnitsPerUiUnit;
    flyPos = ScatterPoint(spawnPos, scatter, framework::ToolMgr::Range(0, 361));
    tweener.Kill();
    // Both values carry the same factor, so it cancels out: radius 0.75 at rotSpeed 2 is 75 units
    // at 200 per second, or 0.375 seconds.
    const float scatterTime = TravelTime(scatter, rotSpeed * kCanvasUnitsPerUiUnit);
    tweener = engine::tween::Move(&node(), flyPos, scatterTime).OnComplete([this] {
        canCollect = true;
        Collect();
    });
}

void FxCoinProxy::Collect() {
    // Lets one homeward flight start per scatter; a call during the scatter or on the way home
    // does nothing.
    if (!canCollect) return;
    canCollect = false;
    tweener.Kill();
    const float distance = (targetPos - node().Position()).Length();
    tweener = engine::tween::Move(&node(), targetPos, TravelTime(distance, speed * kCanvasUnitsPerUiUnit))
                  .OnComplete([this] { ClearData(); });
}

void FxCoinProxy::ClearData() {
    tweener.Kill();
    tweener = {};
    canCollect = false;
    if (inPool_) return;
    // Set before the recycle, so a second ClearData stops at the check above.
    inPool_ = true;
    framework::ObjectPool::Instance().Recycle(&node(), false, false);
}

void FxCoinProxy::OnDestroy() { tweener.Kill(); }

}  // namespace camera
