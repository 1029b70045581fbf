/*
 * Stores up to three callbacks and forwards each trigger event to the matching one; an event
 * without a callback is ignored.
 */
#include "minigame/TriggerProxy.h"

#include <utility>

namespace minigame {

// Replaces all three callbacks, so leaving out stay also drops an earlier one.
void TriggerProxy::Subscribe(Callback enter, Callback exit, Callback stay) {
    enter_ = std::move(enter);
    exit_ = std::move(exit);
    stay_ = std::move(stay);
}

void TriggerProxy::Unsubscribe() {
    enter_ = nullptr;
    stay_ = nullptr;
    exit_ = nullptr;
}

void TriggerProxy::EnterGO(engine::Node& other) const {
    if (enter_) enter_(other);
}

void TriggerProxy::StayGO(engine::Node& other) const {
    if (stay_) stay_(other);
}

void TriggerProxy::ExitGO(engine::Node& other) const {
    if (exit_) exit_(other);
}

}  // namespace minigame
