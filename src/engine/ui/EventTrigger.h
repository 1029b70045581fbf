#pragma once

#include <array>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/ListenerList.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

// Receives the pointer events of the user interface under it (UiEventSystem sends them to the
// nearest trigger above the widget the pointer hit). Listeners are kept per event type and may
// change the trigger's listeners or destroy it while they run.
class EventTrigger : public Component {
public:
    using Listener = std::function<void(const PointerEventData&)>;

    // An id for RemoveListener with the same type; 0 for an empty function or an unknown type.
    int AddListener(PointerEventType type, Listener listener);
    bool RemoveListener(PointerEventType type, int id);
    void RemoveAllListeners();
    bool HasListeners(PointerEventType type) const;
    // Whether it wants drags (a listener for any of BeginDrag, Drag, EndDrag).
    bool HandlesDrag() const;

    // Runs the listeners of `type` (the event system calls this; tests and scripts may too).
    void Send(PointerEventType type, const PointerEventData& data);

private:
    using List = ListenerList<const PointerEventData&>;

    List* ListFor(PointerEventType type);
    const List* ListFor(PointerEventType type) const;

    std::array<List, kPointerEventTypeCount> lists_;
};

}  // namespace engine::ui
