/*
 * Turns a node about the axis chosen by rotatoType. Awake records the starting pose and each
 * enable returns to it, so a display does not resume half turned.
 */
#include "city/life/NameProxy.h"

#include "engine/scene/Node.h"

namespace city {

void NameProxy::Awake() { angle = node().LocalEulerAngles(); }

void NameProxy::OnEnable() { node().SetLocalEulerAngles(angle); }

void NameProxy::Update(float dt) {
    const float turn = speed * dt;
    switch (rotatoType) {
        case RotatoType::Red: node().Rotate({turn, 0, 0}); break;
        case RotatoType::Green: node().Rotate({0, turn, 0}); break;
        case RotatoType::Blue: node().Rotate({0, 0, turn}); break;
        case RotatoType::Y: node().Rotate({0, turn, 0}, true); break;
    }
}

}  // namespace city
