#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Node;
}

namespace city {

// A growing capture volume of an arena: lifts the pieces of `itemGo` (highest first) under
// `BossRoot`, grows to 200 over 10 s, and takes every body that enters it back under `itemGo`.
class TS : public engine::Component {
public:
    static constexpr float GROW_TO = 200;
    static constexpr float GROW_TIME = 10;

    void Start() override;
    void Update(float dt) override;
    void OnTriggerEnter(engine::Node& other) override;

    std::vector<engine::Node*> list;
    engine::Node* itemGo = nullptr;
    engine::Node* BossRoot = nullptr;

private:
    float growClock_ = -1;
    float startScale_ = 1;
};

}  // namespace city
