/*
 * Keeps one listener list per pointer event type, with ListFor turning a type into its list. A
 * type outside the array has no list, and callers then answer 0 or false, or do nothing.
 */
#include "engine/ui/EventTrigger.h"

#include <string>

#include "engine/Log.h"

namespace engine::ui {

EventTrigger::List* EventTrigger::ListFor(PointerEventType type) {
    const auto index = static_cast<size_t>(type);
    // A negative type cast to size_t becomes huge, so this one comparison rejects it too.
    if (index >= lists_.size()) {
        Log::Error("EventTrigger: unknown pointer event type " + std::to_string(index));
        return nullptr;
    }
    return &lists_[index];
}

// Unlike the overload above, this one does not log, so HasListeners simply answers false for an
// unknown type.
const EventTrigger::List* EventTrigger::ListFor(PointerEventType type) const {
    const auto index = static_cast<size_t>(type);
    return index < lists_.size() ? &lists_[index] : nullptr;
}

int EventTrigger::AddListener(PointerEventType type, Listener listener) {
    List* list = ListFor(type);
    return list ? list->Add(std::move(listener), "EventTrigger") : 0;
}

bool EventTrigger::RemoveListener(PointerEventType type, int id) {
    List* list = ListFor(type);
    return list && list->Remove(id);
}

void EventTrigger::RemoveAllListeners() {
    for (List& list : lists_) list.Clear();
}

bool EventTrigger::HasListeners(PointerEventType type) const {
    const List* list = ListFor(type);
    return list && !list->Empty();
}

bool EventTrigger::HandlesDrag() const {
    return HasListeners(PointerEventType::BeginDrag) || HasListeners(PointerEventType::Drag) ||
           HasListeners(PointerEventType::EndDrag);
}

void EventTrigger::Send(PointerEventType type, const PointerEventData& data) {
    // Weak() tells Invoke when a listener has destroyed this trigger.
    if (List* list = ListFor(type)) list->Invoke(Weak(), data);
}

}  // namespace engine::ui
