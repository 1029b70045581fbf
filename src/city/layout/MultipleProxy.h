#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace engine {
class Node;
}

namespace city {

// Shows one of its node's direct children, chosen uniformly, and hides the others; `skip`
// names a child that is left alone (empty: none).
void ShowOneChild(engine::Node& node, std::string_view skip);

// Chooses its variant once, when created.
class MultipleProxy : public engine::Component {
public:
    void Awake() override;
};

// Chooses a variant every time it is enabled, leaving "BloodPos" alone.
class ItemRandowShowProxy : public engine::Component {
public:
    void OnEnable() override;
};

}  // namespace city
