/*
 * Hides a node once its animation fires OnAnimFinish. Awake subscribes to the Animator on the same
 * node and does nothing without one.
 */
#include "city/life/AnimationEvent.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"

namespace city {

void AnimationEvent::Awake() {
    auto* animator = node().GetComponent<engine::Animator>();
    if (!animator) return;
    // The listener goes through a ComponentRef, so an event that finds the component gone is
    // ignored.
    engine::ComponentRef<AnimationEvent> self(this);
    listener_ = animator->AddEventListener([self](std::string_view name) {
        AnimationEvent* receiver = self.Get();
        if (!receiver) return;
        if (name == "OnAnimFinish") receiver->OnAnimFinish();
    });
}

void AnimationEvent::OnAnimFinish() { node().SetActive(false); }

}  // namespace city
