#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "framework/tools/Util.h"

namespace framework {

// Shows or hides a part of a window or a view. Layouts may leave optional parts out, so a missing one is
// skipped quietly, where Util would report it.
inline void SetVisible(engine::Node* node, bool visible) {
    if (node) Util::SetExpandActive(node, visible);
}

inline void SetVisible(engine::Component* component, bool visible) {
    if (component) Util::SetExpandActive(&component->node(), visible);
}

// The animator on a control's own node (its authored animations); nullptr when there is none.
inline engine::Animator* AnimatorOn(const engine::Component* control) {
    return control ? control->node().GetComponent<engine::Animator>() : nullptr;
}

}  // namespace framework
