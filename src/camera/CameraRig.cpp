/*
 * Registers the camera components by name for templates, and finds or creates the camera rig and
 * the fight poses in the active scene. The rig is recognised by the node path down to its main
 * camera, and no pointer to it is kept here: each lookup walks the roots of the scene that is
 * active at that moment. Creation looks first and instantiates only what is absent, so it can be
 * repeated.
 */
#include "camera/CameraRig.h"

#include <string>

#include "camera/BossCameraPos.h"
#include "camera/CameraAntiOcclusionProxy.h"
#include "camera/CameraPosePath.h"
#include "camera/CoinCountProxy.h"
#include "camera/FxCoinProxy.h"
#include "camera/SkyBoxProxy.h"
#include "camera/uiCameraProxy.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SkyMaterial.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/Instantiate.h"

namespace camera {

namespace {

// The strings are the names under which types and fields are registered, separate from the C++
// identifiers, so both sides must be kept in step when a member is renamed.
void RegisterRigComponents(engine::ComponentRegistry& registry) {
    registry.Register<CameraPosEntry>("CameraPosEntry")
        .Field("Index", &CameraPosEntry::Index)
        .Field("BossCameraPosition", &CameraPosEntry::BossCameraPosition)
        .Field("FightCameraPosition", &CameraPosEntry::FightCameraPosition)
        .Field("BossCameraRotato", &CameraPosEntry::BossCameraRotato)
        .Field("FightCameraRotato", &CameraPosEntry::FightCameraRotato)
        .Field("Scale", &CameraPosEntry::Scale)
        .Field("TornadoPosition", &CameraPosEntry::TornadoPosition);
    registry.Register<BossCameraPos>("BossCameraPos");
    registry.Register<CameraPosePath>("CameraPosePath")
        .Field("positions", &CameraPosePath::positions)
        .Field("rotations", &CameraPosePath::rotations);
    registry.Register<uiCameraProxy>("uiCameraProxy");
    registry.Register<CameraAntiOcclusionProxy>("CameraAntiOcclusionProxy");
}

void RegisterEffectComponents(engine::ComponentRegistry& registry) {
    registry.Register<CoinCountProxy>("CoinCountProxy").Field("delayTime", &CoinCountProxy::delayTime);
    registry.Register<FxCoinProxy>("FxCoinProxy")
        .Field("rotSpeed", &FxCoinProxy::rotSpeed)
        .Field("speed", &FxCoinProxy::speed);
    registry.Register<SkyBoxProxy>("SkyBoxProxy")
        .Field("speed", &SkyBoxProxy::speed)
        .Field("rotato", &SkyBoxProxy::rotato)
        .Field("sceneSky", &SkyBoxProxy::sceneSky);
}

// The rig's root is a root of the scene whose descendants hold the main camera.
engine::Node* FindRig(engine::Scene& scene) {
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        engine::Node* root = scene.Root(i);
        // A rig that is being destroyed is passed over, so that CreateCameraRig builds a new one
        // instead of returning a node about to vanish.
        if (root->IsDestroying()) continue;
        // The whole path is tested and the root's own name is ignored, so a rig placed in the
        // scene under another name is found too. With several rigs the first in root order wins.
        if (root->Find(std::string(kCameraRootName) + "/" + std::string(kMainCameraName))) return root;
    }
    return nullptr;
}

engine::Node* InstantiateTemplate(std::string_view path) {
    const engine::Template* source = engine::Resources::Instance().LoadTemplate(path);
    if (!source) return nullptr;  // the loader has logged the missing template
    return engine::Instantiate(*source);
}

}  // namespace

void RegisterCameraComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    RegisterRigComponents(registry);
    RegisterEffectComponents(registry);
}

engine::Node* CreateCameraRig() {
    engine::Scene& scene = engine::SceneManager::Instance().Active();
    engine::Node* rig = FindRig(scene);
    if (!rig) {
        rig = InstantiateTemplate(kCameraRigTemplate);
        if (rig) rig->SetName("CameraRig");
    }
    // Checked apart from the rig, so a scene that has a rig but no fight poses still gets them. If
    // their template is missing, the returned rig is unaffected.
    if (!BossCameraPos::FindInScene()) {
        if (engine::Node* poses = InstantiateTemplate(kBossCameraPosTemplate)) {
            poses->SetName(std::string(BossCameraPos::kObjectName));
        }
    }
    if (!rig) engine::Log::Error("CameraRig: no camera rig in the scene");
    return rig;
}

engine::Node* FindMainCamera() {
    engine::Scene& scene = engine::SceneManager::Instance().Active();
    // FindRig returns the rig's root, so the path is walked again to reach the camera node itself.
    // Nothing is created here: before CreateCameraRig has succeeded the result may be null.
    engine::Node* rig = FindRig(scene);
    return rig ? rig->Find(std::string(kCameraRootName) + "/" + std::string(kMainCameraName)) : nullptr;
}

}  // namespace camera
