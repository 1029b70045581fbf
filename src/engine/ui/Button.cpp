/*
 * Admits a click only while the button is live and interactable, then runs its listeners.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

bool Button::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(node()); }

bool Button::Click() {
    if (!IsActiveAndEnabled() || IsDestroying() || node().IsDestroying() || !IsInteractable()) return false;
    // Weak() lets Invoke stop once a listener destroys the button.
    listeners_.Invoke(Weak());
    return true;
}

}  // namespace engine::ui
