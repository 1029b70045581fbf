#pragma once

#include "engine/Lifetime.h"
#include "engine/scene/Node.h"
#include "framework/ui/WindowEnums.h"

namespace framework {

// One dimming mask of the window manager's pool: the full-screen object and whether a window
// is using it.
struct MaskItemView {
    engine::WeakRef<engine::Node> ItemGO;
    UIMaskState State = UIMaskState::None;

    engine::Node* Node() const { return ItemGO.Get(); }
    bool IsFree() const { return State == UIMaskState::None && ItemGO; }
};

}  // namespace framework
