/*
 * Folds the enabled groups on a node and its ancestors into one setting. The three queries share
 * one walk up the parents and start from the neutral value, so a node under no group is opaque,
 * interactable and blocks raycasts.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/math/MathUtil.h"
#include "engine/scene/Node.h"

namespace engine::ui {

namespace {
template <class Visit>
void ForEachGroupUp(const Node& node, Visit visit) {
    for (const Node* n = &node; n; n = n->Parent()) {
        // One group per node is the rule; looking for more would cost an allocation per node.
        if (const auto* group = n->GetComponent<CanvasGroup>(); group && group->Enabled()) visit(*group);
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const Node& node) {
    float alpha = 1;
    // Clamped before multiplying, so alphas of 2 and 0.5 give 0.5, not 1.
    ForEachGroupUp(node, [&](const CanvasGroup& g) { alpha *= math::Clamp01(g.alpha); });
    return alpha;
}

bool CanvasGroup::InteractableAt(const Node& node) {
    bool interactable = true;
    ForEachGroupUp(node, [&](const CanvasGroup& g) { interactable = interactable && g.interactable; });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const Node& node) {
    bool blocks = true;
    ForEachGroupUp(node, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

}  // namespace engine::ui
