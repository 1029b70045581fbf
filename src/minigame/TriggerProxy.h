#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace minigame {

// Hands the trigger events of its node's collider to whoever owns the node (a building, a
// fragment), which is a plain object and cannot receive them itself. One subscriber: the owner
// that set the node up last.
class TriggerProxy : public engine::Component {
public:
    using Callback = std::function<void(engine::Node&)>;

    void Subscribe(Callback enter, Callback exit, Callback stay = {});
    void Unsubscribe();

    void OnTriggerEnter(engine::Node& other) override { EnterGO(other); }
    void OnTriggerStay(engine::Node& other) override { StayGO(other); }
    void OnTriggerExit(engine::Node& other) override { ExitGO(other); }

    void EnterGO(engine::Node& other) const;
    void StayGO(engine::Node& other) const;
    void ExitGO(engine::Node& other) const;

private:
    Callback enter_;
    Callback stay_;
    Callback exit_;
};

}  // namespace minigame
