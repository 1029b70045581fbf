/*
 * Turns named animation events into actions on the node. Awake attaches a listener to the Animator
 * on the same node, and the listener matches the event's name to one of four handlers, ignoring
 * other names.
 */
#include "city/life/AniEventProxy.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "framework/pool/ObjectPool.h"

namespace city {

void AniEventProxy::Awake() {
    animator = node().GetComponent<engine::Animator>();
    if (!animator) return;
    // The listener holds a ComponentRef instead of a raw pointer, so an event that arrives after
    // this component is gone finds null and is dropped.
    engine::ComponentRef<AniEventProxy> self(this);
    listener_ = animator->AddEventListener([self](std::string_view name) {
        AniEventProxy* receiver = self.Get();
        if (!receiver) return;
        if (name == "CloseAni") receiver->CloseAni();
        else if (name == "ShowDragGuide") receiver->ShowDragGuide();
        else if (name == "PlayStar2") receiver->PlayStar2();
        else if (name == "Recycle") receiver->Recycle();
    });
}

void AniEventProxy::CloseAni() {
    if (animator) animator->SetEnabled(false);
}

void AniEventProxy::ShowDragGuide() {
    // The search starts at the node itself and climbs; the nearest receiver alone is called, and
    // without one nothing happens.
    for (engine::Node* at = &node(); at; at = at->Parent()) {
        for (const auto& component : at->Components()) {
            if (auto* receiver = dynamic_cast<DragGuideReceiver*>(component.get())) {
                receiver->ShowDragGuide();
                return;
            }
        }
    }
}

void AniEventProxy::PlayStar2() {
    if (animator) animator->Play("Star_2");
}

void AniEventProxy::Recycle() { framework::ObjectPool::Instance().Recycle(&node()); }

}  // namespace city
