#pragma once

#include <string_view>

namespace engine {
class Node;
}

namespace camera {

// Templates of the camera content.
inline constexpr std::string_view kCameraRigTemplate = "Prefab/Camera/CameraRig";
inline constexpr std::string_view kBossCameraPosTemplate = "Prefab/Camera/BossCameraPos";
inline constexpr std::string_view kCameraRootName = "CameraRoot";
inline constexpr std::string_view kMainCameraName = "Main Camera";

// Makes the camera's components known to templates (once; again after a registry reset).
void RegisterCameraComponents();
// Puts the camera rig and "BossCameraPos" into the active scene once; later calls find them.
// The rig's root object is returned, nullptr when its template is missing.
engine::Node* CreateCameraRig();
// The main camera's node: the "Main Camera" under the rig's root, nullptr without a rig.
engine::Node* FindMainCamera();

}  // namespace camera
