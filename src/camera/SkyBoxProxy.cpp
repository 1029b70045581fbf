/*
 * Picks the sky material from the number of unlocked floors and turns it a little each frame. Bus
 * messages drive the choice: ChangeSkyBox and leaving the tornado game load the floors' material,
 * while entering that game puts the default one on the scene's sky. Update adds to one running
 * angle and passes it to Turn, which reaches just the skies that show the material.
 */
#include "camera/SkyBoxProxy.h"

#include "camera/SkyMaterialAsset.h"
#include "economy/WorldMgr.h"
#include "engine/render/SkyMaterial.h"
#include "engine/scene/Node.h"
#include "framework/bus/Send.h"

namespace camera {

using framework::Handler;
using framework::Send;
using framework::SendType;

namespace {

constexpr int kSecondSkyFloors = 5;
constexpr int kThirdSkyFloors = 8;

}  // namespace

std::string_view SkyBoxProxy::MaterialNameFor(int floors) {
    // The limits are lower bounds of the next sky: 4 floors give kLevel1, 5 to 7 give kLevel5, and
    // 8 or more give kLevel8.
    if (floors < kSecondSkyFloors) return kLevel1;
    if (floors < kThirdSkyFloors) return kLevel5;
    return kLevel8;
}

void SkyBoxProxy::Start() {
    skybox = node().GetComponent<engine::SkyMaterial>();
    if (!sceneSky) sceneSky = skybox;
    skyMaterial = nullptr;
    Send::RegisterMsg(SendType::ChangeSkyBox, Handler(this, &SkyBoxProxy::OnChangeSkyBox));
    Send::RegisterMsg(SendType::EnterTornadoGame, Handler(this, &SkyBoxProxy::OnEnterTornadoGame));
    Send::RegisterMsg(SendType::ExitTornadoGame, Handler(this, &SkyBoxProxy::OnExitTornadoGame));
}

void SkyBoxProxy::ChangeSkyBox() {
    const int floors = economy::CurrentWorldUnlockedFloors();
    SkyMaterialAsset* material = SkyMaterialLibrary::Instance().Load(MaterialNameFor(floors));
    if (!material) return;  // logged by the loader; the sky stays as it was
    if (sceneSky) material->ApplyTo(*sceneSky);
    // Skipped when both pointers name the same component, which Start arranges if no scene sky was
    // set.
    if (skybox && skybox != sceneSky) material->ApplyTo(*skybox);
    skyMaterial = material;
}

void SkyBoxProxy::OnDestroy() {
    if (Send::Exists()) Send::UnregisterAllOf(this);
}

void SkyBoxProxy::OnChangeSkyBox(const framework::MsgArgs& /*args*/) { ChangeSkyBox(); }

void SkyBoxProxy::OnExitTornadoGame(const framework::MsgArgs& /*args*/) { ChangeSkyBox(); }

void SkyBoxProxy::OnEnterTornadoGame(const framework::MsgArgs& /*args*/) {
    SkyMaterialAsset* material = SkyMaterialLibrary::Instance().Load(kDefault);
    // skyMaterial keeps the floors' material, so Update goes on turning that one and a sky showing
    // the default stays still.
    if (material && sceneSky) material->ApplyTo(*sceneSky);
}

void SkyBoxProxy::Update(float dt) {
    if (!rotato) return;
    value += dt * speed;
    if (skyMaterial) Turn(*skyMaterial, value);
}

void SkyBoxProxy::Turn(SkyMaterialAsset& material, float degrees) {
    material.rotation = degrees;
    for (engine::SkyMaterial* sky : {sceneSky, skybox}) {
        if (sky && material.IsShownBy(*sky)) sky->rotation = degrees;
    }
}

void SkyBoxProxy::OnApplicationQuit() {
    SkyMaterialLibrary& library = SkyMaterialLibrary::Instance();
    // Find is used instead of Load so that quitting reads no files; materials never loaded have no
    // turn to undo.
    for (std::string_view name : {kLevel1, kLevel5, kLevel8}) {
        if (SkyMaterialAsset* material = library.Find(name)) Turn(*material, 0);
    }
}

}  // namespace camera
