#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "framework/tools/Util.h"

namespace ui {

// Shows or hides a part of a window. Layouts may leave optional parts out, so a missing one is
// skipped quietly, where Util would report it.
inline void SetVisible(engine::Node* node, bool visible) {
    if (node) framework::Util::SetExpandActive(node, visible);
}

inline void SetVisible(engine::Component* component, bool visible) {
    if (component) framework::Util::SetExpandActive(&component->node(), visible);
}

}  // namespace ui
