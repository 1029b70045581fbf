/*
 * Keeps one city view for each world that has been shown and routes bus messages to the view of
 * the world now on screen. InitWorld takes the current world from the economy, CreateView finds or
 * builds its view and fills it, and WorldChangeOver tells listeners that the view is ready. The
 * handlers read the shared currentWorldView when a message arrives, so they follow a world change
 * without being registered again. That pointer may be null, and the handlers then leave the
 * current view's part undone.
 */
#include "city/view/WorldViewMgr.h"

#include "city/absorb/DT_Tornado.h"
#include "city/view/TornadoView.h"
#include "city/view/WorldView.h"
#include "economy/SceneType.h"
#include "economy/WorldInfo.h"
#include "economy/WorldMgr.h"
#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "framework/bus/Send.h"
#include "framework/data/RefWorld.h"
#include "framework/managers/SoundMgr.h"
#include "framework/pool/ObjectPool.h"

namespace city {

using framework::Handler;
using framework::Send;
using framework::SendType;

WorldViewMgr::WorldViewMgr() = default;
WorldViewMgr::~WorldViewMgr() = default;

// The city is built before the handlers are registered, and ChangeScene goes out last so that this
// object's own OnChangeScene is already among its listeners.
void WorldViewMgr::Init() {
    InitWorld();
    InitMsg();
    Send::SendMsg(SendType::ChangeScene, economy::SceneType::World);
}

// Only the message handlers are removed; the built views stay in worldViewDic.
void WorldViewMgr::Clear() { ClearMsg(); }

void WorldViewMgr::InitMsg() {
    Send::RegisterMsg(SendType::WorldChange, Handler(this, &WorldViewMgr::OnWorldChange));
    Send::RegisterMsg(SendType::OnFloorUnlock, Handler(this, &WorldViewMgr::OnFloorUnlock));
    Send::RegisterMsg(SendType::PlayUpgradeFx, Handler(this, &WorldViewMgr::OnPlayUpgradeFx));
    Send::RegisterMsg(SendType::ChangeScene, Handler(this, &WorldViewMgr::OnChangeScene));
    Send::RegisterMsg(SendType::AddItem, Handler(this, &WorldViewMgr::OnAddItem));
    Send::RegisterMsg(SendType::AddMoneyItem, Handler(this, &WorldViewMgr::OnAddMoneyItem));
    Send::RegisterMsg(SendType::TornadoAddItem, Handler(this, &WorldViewMgr::OnTornadoAddItem));
    Send::RegisterMsg(SendType::TornadoRemoveItem, Handler(this, &WorldViewMgr::OnTornadoRemoveItem));
}

// Each pair here must match one in InitMsg. A handler added there and forgotten here would stay
// registered after Clear.
void WorldViewMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::WorldChange, Handler(this, &WorldViewMgr::OnWorldChange));
    Send::UnregisterMsg(SendType::OnFloorUnlock, Handler(this, &WorldViewMgr::OnFloorUnlock));
    Send::UnregisterMsg(SendType::PlayUpgradeFx, Handler(this, &WorldViewMgr::OnPlayUpgradeFx));
    Send::UnregisterMsg(SendType::ChangeScene, Handler(this, &WorldViewMgr::OnChangeScene));
    Send::UnregisterMsg(SendType::AddItem, Handler(this, &WorldViewMgr::OnAddItem));
    Send::UnregisterMsg(SendType::AddMoneyItem, Handler(this, &WorldViewMgr::OnAddMoneyItem));
    Send::UnregisterMsg(SendType::TornadoAddItem, Handler(this, &WorldViewMgr::OnTornadoAddItem));
    Send::UnregisterMsg(SendType::TornadoRemoveItem, Handler(this, &WorldViewMgr::OnTornadoRemoveItem));
}

void WorldViewMgr::InitWorld() {
    economy::WorldInfo* current = economy::CurrentWorld();
    // With no current world the previous currentWorldView is left as it is. A failed CreateView,
    // in contrast, sets it to null and WorldChangeOver is not sent.
    if (!current) return;
    currentWorldView = CreateView(current);
    if (!currentWorldView) return;
    Send::SendMsg(SendType::WorldChangeOver);
}

// Returns the view for the world, reusing the one in worldViewDic when its worldID has been built
// before, so a second visit takes no new model from the pool. Either way SetData runs again with
// the given info. A null info changes nothing, while a failed build returns nullptr with worldInfo
// already pointing at the new world.
WorldView* WorldViewMgr::CreateView(economy::WorldInfo* info) {
    if (!info) return nullptr;
    worldInfo = info;
    WorldView* view = nullptr;
    if (const auto it = worldViewDic.find(info->worldID); it != worldViewDic.end()) {
        view = it->second.get();
    } else {
        if (!info->refWorld) {
            engine::Log::Error("WorldViewMgr: world " + std::to_string(info->worldID) + " has no table row naming its city");
            return nullptr;
        }
        framework::ObjectPool& pool = framework::ObjectPool::Instance();
        engine::Node* model = pool.Get(WORLD_POOL_FOLDER, info->refWorld->Prefab, pool.GetTrans(), false);
        if (!model) return nullptr;  // the pool has named the missing template
        auto built = std::make_unique<WorldView>(model);
        // The view enters the dictionary only after this check, so a later call for the same world
        // tries the build again instead of finding a half-bound view.
        if (!built->tornadoParent || !built->createItemRoot) {
            // Logged by the view; a city without its tornado groups or spawn root is not shown.
            pool.Recycle(model);
            return nullptr;
        }
        view = worldViewDic.emplace(info->worldID, std::move(built)).first->second.get();
    }
    // Set before SetData, so anything that asks for the current view while the data is being
    // filled in gets this one and not the previous world's.
    currentWorldView = view;
    view->SetData(info);
    return view;
}

void WorldViewMgr::Update(float dt) {
    if (currentWorldView) currentWorldView->Update(economy::WorldMgr::Instance().CachedBoost(), dt);
    // Asked every frame: the wind ends with the city (the mini-game, a world change) and follows
    // the sound switch within a frame.
    const TornadoView* tornado = currentWorldView ? currentWorldView->tornadoView : nullptr;
    framework::SoundMgr::Instance().SetLoop(tornado ? tornado->WindClip() : std::string_view());
}

void WorldViewMgr::Reset() {
    if (currentWorldView) currentWorldView->Reset();
}

// Gives a default Vec3 when there is no city or no tornado view, so a caller can't tell that case
// from a real position with the same value.
engine::Vec3 WorldViewMgr::GetMeteoritePos() const {
    const TornadoView* tornado = currentWorldView ? currentWorldView->tornadoView : nullptr;
    return tornado ? tornado->GetMeteoritePos() : engine::Vec3{};
}

void WorldViewMgr::OnWorldChange(const framework::MsgArgs& args) {
    // The old view is emptied before InitWorld moves currentWorldView on. When the first argument
    // is false nothing is rebuilt, and the pointer stays on the emptied view.
    if (currentWorldView) currentWorldView->ClearData();
    if (args.Bool(0)) InitWorld();
}

void WorldViewMgr::OnFloorUnlock(const framework::MsgArgs&) {
    if (!currentWorldView) return;
    currentWorldView->RefreshTornado();
    // tornadoView is read after RefreshTornado, so the effect plays on whatever tornado the
    // refresh has left in place.
    if (currentWorldView->tornadoView) currentWorldView->tornadoView->PlayFx();
}

void WorldViewMgr::OnPlayUpgradeFx(const framework::MsgArgs&) {
    if (currentWorldView && currentWorldView->tornadoView) currentWorldView->tornadoView->PlayFx();
}

void WorldViewMgr::OnChangeScene(const framework::MsgArgs&) {
    if (currentWorldView) currentWorldView->RefreshTornado();
}

void WorldViewMgr::OnAddItem(const framework::MsgArgs& args) {
    const int worldID = args.Int(0);
    const int floorID = args.Int(1);
    // The item goes to the view of the world named in the message, which need not be the current
    // one. A world whose view was never built has no entry and gets no item.
    if (const auto it = worldViewDic.find(worldID); it != worldViewDic.end()) it->second->AddItem(floorID);
    if (currentWorldView) currentWorldView->OnUpgradeBurst(floorID);
}

void WorldViewMgr::OnAddMoneyItem(const framework::MsgArgs& args) {
    if (currentWorldView) currentWorldView->AddItemMoney(args.Int(0));
}

void WorldViewMgr::OnTornadoAddItem(const framework::MsgArgs& args) {
    engine::Node* target = args.Object<engine::Node>(0);
    // The view, its tornado and the absorber on that tornado can each be absent, so all three are
    // checked before the node is handed over.
    if (currentWorldView && currentWorldView->tornadoView && currentWorldView->tornadoView->dT_Tornado) {
        currentWorldView->tornadoView->dT_Tornado->TornadoAddItem(target);
    }
}

void WorldViewMgr::OnTornadoRemoveItem(const framework::MsgArgs& args) {
    engine::Node* target = args.Object<engine::Node>(0);
    if (currentWorldView && currentWorldView->tornadoView && currentWorldView->tornadoView->dT_Tornado) {
        currentWorldView->tornadoView->dT_Tornado->TornadoRemoveItem(target);
    }
}

}  // namespace city
