/*
 * Fills the component registry once, taking an entry named "Animator" as the sign that the whole
 * set is present, so a repeated call returns at once.
 */
#include "engine/BuiltInComponents.h"

#include "engine/anim/Animator.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void RegisterBuiltInComponents() {
    if (ComponentRegistry::Instance().Find("Animator")) return;
    ui::RegisterUiComponents();
    Animator::Register();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
}

}  // namespace engine
