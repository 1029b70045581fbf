/*
 * Builds an arena from a scene name and one layout text per group, then turns each
 * destroyed-building message into progress on the screen and, at full progress, a request to leave
 * the game. SetData shows the scene, creates the building views and sets the totals; Update drives
 * those views. Listening begins in the constructor and ends in ClearData, which also gives the
 * node back to the pool, so another game needs a new view.
 */
#include "minigame/TornadoGameView.h"

#include <algorithm>

#include "city/layout/ItemInfo.h"
#include "engine/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/data/RefTornadoGame.h"
#include "framework/pool/ObjectPool.h"
#include "minigame/ArchitectureView.h"
#include "minigame/TornadoGameInfo.h"
#include "minigame/TornadoScreenLink.h"

namespace minigame {

using framework::Handler;
using framework::Send;
using framework::SendType;

TornadoGameView::TornadoGameView(engine::Node& node) : itemGO(&node), Trans(&node) {
    sceneRoot = node.Find("Scenes");
    // Only logged: ShowScene skips a null root, arcGo stays null and the arena has no buildings.
    if (!sceneRoot) engine::Log::Error("TornadoGameView: " + node.Name() + " has no \"Scenes\"");
    Send::RegisterMsg(SendType::CheckAllDestory, Handler(this, &TornadoGameView::OnCheckAllDestory));
    listening_ = true;
}

TornadoGameView::~TornadoGameView() {
    // ClearData may have unregistered already, and at shutdown the bus may be gone.
    if (listening_ && Send::Exists()) {
        Send::UnregisterMsg(SendType::CheckAllDestory, Handler(this, &TornadoGameView::OnCheckAllDestory));
    }
}

void TornadoGameView::SetData(const TornadoGameInfo& info, TornadoPlayerView* player) {
    const std::string scene = info.refTornado ? info.refTornado->Scene : std::string();
    ShowScene(scene);
    if (arcGo) {
        // The level comes from the order of the children under "Prop": the first group is level 1,
        // the second level 2. Reordering them in the model changes how strong the buildings are.
        for (size_t i = 0; i < arcGo->ChildCount(); ++i) BuildGroup(scene, *arcGo->Child(i), static_cast<int>(i) + 1, player);
    }
    destoryItemCount = 0;
    // Counted from the views really built, so skipped groups and buildings do not hold the
    // progress back.
    allItemCount = static_cast<int>(architectureViews.size());
}

void TornadoGameView::ShowScene(std::string_view scene) {
    for (size_t i = 0; sceneRoot && i < sceneRoot->ChildCount(); ++i) {
        engine::Node* child = sceneRoot->Child(i);
        const bool active = child->Name() == scene;
        // The other scenes are switched off explicitly, so just the chosen one shows whatever was
        // active before.
        child->SetActive(active);
        if (!active) continue;
        sceneNode = child;
        playerBirthRoot = child->Find("PlayerBirthPoints");
        arcGo = child->Find("Prop");
        for (size_t b = 0; playerBirthRoot && b < playerBirthRoot->ChildCount(); ++b) {
            birthPosList.push_back(playerBirthRoot->Child(b));
        }
    }
    if (!sceneNode) engine::Log::Error("TornadoGameView: the arena has no scene " + std::string(scene));
}

bool TornadoGameView::IsCommon(std::string_view name) const {
    return std::find(CommonItems.begin(), CommonItems.end(), name) != CommonItems.end();
}

void TornadoGameView::BuildGroup(std::string_view scene, engine::Node& group, int level, TornadoPlayerView* player) {
    // Scene "A" with group "LV2" reads JsonData/MiniGame/A_LV2 and takes its buildings from
    // Item/MiniGameItem/A/LV2. Renaming a group node therefore breaks both lookups.
    const std::string layout = std::string(kLayoutPrefix) + std::string(scene) + "_" + group.Name();
    const auto text = engine::Resources::Instance().LoadText(layout);
    if (!text) {
        engine::Log::Error("TornadoGameView: no layout " + layout + "; the group " + group.Name() + " stays empty");
        // A missing or malformed layout costs this group only; the other groups are still built.
        return;
    }
    std::string problem;
    const auto records = city::ItemInfos::Parse(*text, &problem);
    if (!records) {
        engine::Log::Error("TornadoGameView: layout " + layout + " is malformed (" + problem + "); skipped");
        return;
    }
    const std::string groupFolder = std::string(kItemFolder) + std::string(scene) + "/" + group.Name();
    framework::ObjectPool& pool = framework::ObjectPool::Instance();
    for (const city::ItemInfo& record : records->list) {
        // Shared buildings lie in one folder for all scenes. The conditional yields a temporary
        // string, which the reference keeps alive to the end of this pass.
        const std::string& folder = IsCommon(record.name) ? std::string(kCommonFolder) : groupFolder;
        engine::Node* building = pool.Get(folder, record.name, true, false);
        if (!building) {
            engine::Log::Error("TornadoGameView: no building " + record.name + " in " + folder + "; skipped");
            continue;
        }
        building->SetParent(&group, true);
        auto view = std::make_unique<ArchitectureView>(*building);
        view->SetData(level, record, player);
        architectureViews.push_back(std::move(view));
    }
}

void TornadoGameView::Update(float dt) {
    for (const auto& view : architectureViews) view->Update(dt);
}

float TornadoGameView::Progress() const {
    // Guards the division; an arena without buildings reports no progress.
    if (allItemCount <= 0) return 0;
    return std::min(1.0f, itemProgressMul * static_cast<float>(destoryItemCount) / static_cast<float>(allItemCount));
}

void TornadoGameView::OnCheckAllDestory(const framework::MsgArgs& /*args*/) {
    destoryItemCount += 1;
    // Left above 1 for the test below and capped afterwards. The factor fills the bar early: of
    // 100 buildings, 95 give 0.9975 and the 96th gives 1.008, which ends the game with four still
    // standing.
    float progress = allItemCount > 0 ? itemProgressMul * static_cast<float>(destoryItemCount) / static_cast<float>(allItemCount) : 1.0f;
    TornadoScreen& screen = TornadoScreenLink::Instance().Get();
    if (progress >= 1) {
        screen.TryExitGame();
        progress = 1;
    }
    screen.RefreshFill(progress);
}

void TornadoGameView::ClearData() {
    // Unregistered first, so no message can change the count while the buildings are being
    // cleared.
    if (listening_) {
        Send::UnregisterMsg(SendType::CheckAllDestory, Handler(this, &TornadoGameView::OnCheckAllDestory));
        listening_ = false;
    }
    for (const auto& view : architectureViews) view->ClearData();
    architectureViews.clear();
    birthPosList.clear();
    // Comes last, because the buildings hang under the arena's groups and have to leave before
    // their root is recycled.
    framework::ObjectPool::Instance().Recycle(Trans);
}

}  // namespace minigame
