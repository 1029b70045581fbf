/*
 * Copies the main camera's field of view to the camera on this node every frame, and does nothing
 * while either is missing.
 */
#include "camera/uiCameraProxy.h"

#include "camera/CameraMgr.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace camera {

void uiCameraProxy::Awake() { uiCamera = node().GetComponent<engine::Camera>(); }

void uiCameraProxy::Update(float /*dt*/) {
    const engine::Camera* main = CameraMgr::Instance().m_camera;
    if (uiCamera && main) uiCamera->fieldOfView = main->fieldOfView;
}

}  // namespace camera
