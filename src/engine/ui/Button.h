#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/ListenerList.h"

namespace engine::ui {

// Runs its listeners when clicked: by a tap that starts and ends on it (through UiEventSystem) or
// by Click(). Listeners may add or remove listeners, or destroy the button, during a click.
class Button : public Component {
public:
    bool interactable = true;

    // An id for RemoveListener; 0 for an empty function.
    int AddListener(std::function<void()> listener) { return listeners_.Add(std::move(listener), "Button"); }
    bool RemoveListener(int id) { return listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t ListenerCount() const { return listeners_.Size(); }

    // Interactable itself and under no canvas group that is not.
    bool IsInteractable() const;
    // Runs the listeners when the button is interactable, active and enabled; true when it did.
    bool Click();

private:
    ListenerList<> listeners_;
};

}  // namespace engine::ui
