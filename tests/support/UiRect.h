#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

// A child whose rect is `r` in its parent's rect (bottom-left anchors and pivot).
inline Node* MakeRect(Node* parent, const std::string& name, Rect r) {
    Node* node = parent->CreateChild(name);
    auto* rect = node->AddComponent<ui::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->pivot = {0, 0};
    rect->sizeDelta = r.Size();
    rect->SetAnchoredPosition(r.Min());
    return node;
}

}  // namespace engine::test
