/*
 * Shows one randomly picked child of a node and hides its other candidates, once on creation or
 * again on each enabling, depending on the component.
 */
#include "city/layout/MultipleProxy.h"

#include "engine/Random.h"
#include "engine/scene/Node.h"

namespace city {

void ShowOneChild(engine::Node& node, std::string_view skip) {
    int candidates = 0;
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        if (node.Child(i)->Name() != skip) ++candidates;
    }
    if (candidates == 0) return;
    int chosen = engine::Random::Instance().Range(0, candidates);
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        engine::Node* child = node.Child(i);
        if (child->Name() == skip) continue;
        // The countdown hits 0 at one candidate only: a chosen of 2 reads 2, 1, 0, -1, so the
        // third is shown.
        child->SetActive(chosen-- == 0);
    }
}

void MultipleProxy::Awake() { ShowOneChild(node(), {}); }

void ItemRandowShowProxy::OnEnable() { ShowOneChild(node(), "BloodPos"); }

}  // namespace city
