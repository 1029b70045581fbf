/*
 * Start gathers the children of itemGo, sorts them by height and hangs them under BossRoot, then
 * starts the clock by which Update grows the node; bodies that enter the trigger go under itemGo.
 */
#include "city/absorb/TS.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace city {

void TS::Start() {
    list.clear();
    if (itemGo) {
        for (size_t i = 0; i < itemGo->ChildCount(); ++i) list.push_back(itemGo->Child(i));
    }
    std::stable_sort(list.begin(), list.end(), [](const engine::Node* a, const engine::Node* b) {
        return a->Position().y > b->Position().y;
    });
    if (BossRoot) {
        // The loop runs over the copied list because reparenting changes itemGo's children, which
        // would upset indexing them directly.
        for (engine::Node* piece : list) piece->SetParent(BossRoot, true);
    }
    startScale_ = node().LocalScale().x;
    growClock_ = 0;
}

void TS::Update(float dt) {
    if (growClock_ < 0) return;
    growClock_ += dt;
    const float t = std::min(growClock_ / GROW_TIME, 1.0f);
    node().SetLocalScale(startScale_ + (GROW_TO - startScale_) * t);
    if (t >= 1) growClock_ = -1;
}

void TS::OnTriggerEnter(engine::Node& other) {
    if (itemGo) other.SetParent(itemGo, true);
}

}  // namespace city
