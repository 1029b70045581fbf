#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {
class SkyMaterial;
}
namespace framework {
class MsgArgs;
}

namespace camera {

struct SkyMaterialAsset;

// The camera's sky: its material follows the current world's unlocked floors, the mini-game has
// its own, and it turns slowly.
class SkyBoxProxy : public engine::Component {
public:
    static constexpr std::string_view kLevel1 = "Skybox_LV1";
    static constexpr std::string_view kLevel5 = "Skybox_LV5";
    static constexpr std::string_view kLevel8 = "Skybox_LV8";
    static constexpr std::string_view kDefault = "Skybox_default";
    static constexpr std::string_view kRotation = "_Rotation";

    float value = 0;   // current rotation, degrees
    float speed = 1;   // degrees per second
    bool rotato = true;
    // The sky component on this node (what the camera draws when it draws its own sky).
    engine::SkyMaterial* skybox = nullptr;
    // The scene's sky (the one the renderer uses); set in the scene, else the sky component.
    engine::SkyMaterial* sceneSky = nullptr;
    SkyMaterialAsset* skyMaterial = nullptr;

    // The material for a number of unlocked floors.
    static std::string_view MaterialNameFor(int floors);

    void ChangeSkyBox();

    void Start() override;
    void Update(float dt) override;
    void OnApplicationQuit() override;
    // The handlers stay for the component's whole life and end with it.
    void OnDestroy() override;

private:
    // Sets the material's "_Rotation", on it and on the skies that show it.
    void Turn(SkyMaterialAsset& material, float degrees);
    void OnChangeSkyBox(const framework::MsgArgs& args);
    void OnEnterTornadoGame(const framework::MsgArgs& args);
    void OnExitTornadoGame(const framework::MsgArgs& args);
};

}  // namespace camera
