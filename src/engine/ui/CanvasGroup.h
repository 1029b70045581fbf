#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Node;
}

namespace engine::ui {

// Settings for a whole subtree: its alpha multiplies every group's alpha above it; a group that
// is not interactable makes buttons and event triggers below it ignore the player (its widgets
// still catch the pointer, so nothing behind them reacts either); one that does not block
// raycasts lets the pointer pass through its subtree. Only enabled groups count.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // This group's alpha times that of every group above it.
    float EffectiveAlpha() const { return AlphaAt(node()); }

    // The combined settings of the groups on `node` and its ancestors.
    static float AlphaAt(const Node& node);
    static bool InteractableAt(const Node& node);
    static bool BlocksRaycastsAt(const Node& node);
};

}  // namespace engine::ui
