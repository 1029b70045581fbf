/*
 * Flies a pooled star to its target, runs the caller's callback and gives the node back to the
 * pool.
 */
#include "ui/minigame/StarProxy.h"

#include <utility>

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "framework/pool/ObjectPool.h"
#include "framework/ui/UIRootTwoD.h"

namespace ui {

void StarProxy::FlyTo(engine::Vec3 start, engine::Vec3 end, std::function<void()> done) {
    // A flight still running is stopped before its callback is replaced, so the old one never
    // runs.
    tween_.Kill();
    done_ = std::move(done);
    // Over every window, so the star stays in sight whatever opens meanwhile.
    if (engine::Node* canvas = framework::UIRootTwoD::Instance().Panel(framework::WindowType::System)) {
        node().SetParent(canvas, true);
    }
    node().SetActive(true);
    // Position and scale are set after the change of parent, since a reused node still carries
    // those of its last use.
    node().SetPosition(start);
    node().SetLocalScale(1.0f);
    tween_ = engine::tween::Move(&node(), end, kFlyTime).OnComplete([this] { Arrive(); });
}

void StarProxy::Arrive() {
    tween_ = {};
    // Moved out before the call, so a star back in the pool keeps nothing of its last flight.
    std::function<void()> done = std::move(done_);
    done_ = nullptr;
    if (done) done();
    framework::ObjectPool::Instance().Recycle(&node());
}

void StarProxy::OnDestroy() { tween_.Kill(); }

}  // namespace ui
