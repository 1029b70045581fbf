/*
 * Switches off the mesh of a node entering the trigger and back on when it leaves; nodes without a
 * MeshRenderer are ignored.
 */
#include "camera/CameraAntiOcclusionProxy.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"

namespace camera {

void CameraAntiOcclusionProxy::OnTriggerEnter(engine::Node& other) {
    if (auto* mesh = other.GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
}

void CameraAntiOcclusionProxy::OnTriggerExit(engine::Node& other) {
    if (auto* mesh = other.GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(true);
}

}  // namespace camera
