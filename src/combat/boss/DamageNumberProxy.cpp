/*
 * Raises a damage number each time its node is enabled and recycles the node when the rise ends;
 * an owner that wants another height calls Rise after enabling, which replaces the default tween.
 */
#include "combat/boss/DamageNumberProxy.h"

#include "engine/scene/Node.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "framework/pool/ObjectPool.h"

namespace combat {

void DamageNumberProxy::RegisterType() {
    engine::ComponentRegistry::Instance()
        .Register<DamageNumberProxy>("DamageNumberProxy")
        .Field("riseHeight", &DamageNumberProxy::riseHeight)
        .Field("lifeTime", &DamageNumberProxy::lifeTime);
}

void DamageNumberProxy::OnEnable() { Rise(riseHeight); }

void DamageNumberProxy::Rise(float height) {
    // Otherwise the earlier tween would run on as well and recycle the number at its own end.
    tween_.Kill();
    engine::Node* self = &node();
    // The number's owner places it first; the rise starts from there on the next step.
    tween_ = engine::tween::LocalMoveY(self, height, lifeTime)
                 .SetRelative()
                 .SetEase(engine::Ease::OutQuad)
                 .OnComplete([self] { framework::ObjectPool::Instance().Recycle(self); });
}

void DamageNumberProxy::OnDisable() { tween_.Kill(); }

}  // namespace combat
