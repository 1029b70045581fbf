/*
 * Looks after one prop from its creation through its reuse by the pool. Awake gathers the shadows
 * and effect parts below the node and registers for two messages; SetData makes a reused prop
 * whole again, and ClearData resets the parts and gives the node back. Both messages lead to
 * ClearData, the boss one only if IsBossCleared agrees. The lists are gathered once, so parts or
 * shadows added after Awake are not covered.
 */
#include "city/layout/ItemProxy.h"

#include "city/absorb/DT_Caught.h"
#include "city/absorb/ItemEffectProxy.h"
#include "city/absorb/ItemResetProxy.h"
#include "city/absorb/SceneItemType.h"
#include "city/layout/CityUtil.h"
#include "city/layout/MultipleProxy.h"
#include "city/view/TornadoView.h"
#include "city/view/WorldView.h"
#include "city/view/WorldViewMgr.h"
#include "engine/scene/Node.h"
#include "framework/bus/Send.h"
#include "framework/pool/ObjectPool.h"

namespace city {

using framework::Handler;
using framework::Send;
using framework::SendType;

ItemProxy::~ItemProxy() {
    // Awake does the registering, so a component that never woke has nothing to remove, and the
    // bus may already be gone at shutdown.
    if (Send::Exists() && IsAwake()) {
        Send::UnregisterMsg(SendType::ResetAllItem, Handler(this, &ItemProxy::OnResetAllItem));
        Send::UnregisterMsg(SendType::BossClearItem, Handler(this, &ItemProxy::OnBossClearItemMsg));
    }
}

void ItemProxy::CollectShadows(engine::Node& at) {
    for (size_t i = 0; i < at.ChildCount(); ++i) {
        engine::Node* child = at.Child(i);
        if (child->Name() == SHADOW_NAME) m_shadowGos.push_back(child);
        CollectShadows(*child);
    }
}

void ItemProxy::ChooseVariant() {
    list.clear();
    for (size_t i = 0; i < node().ChildCount(); ++i) {
        engine::Node* child = node().Child(i);
        // Shadows are not variants: they stay out of the list, and ShowOneChild leaves their
        // active state alone.
        if (child->Name() != SHADOW_NAME) list.push_back(child);
    }
    ShowOneChild(node(), SHADOW_NAME);
}

void ItemProxy::Awake() {
    m_shadowGos.clear();
    CollectShadows(node());
    if (isMultiple) ChooseVariant();
    // A building's look is its scaled child "Body" (the root keeps unit scale for the spawn
    // pop), so its main part sits there rather than on the root.
    itemEffectProxy = node().GetComponent<ItemEffectProxy>();
    if (!itemEffectProxy) itemEffectProxy = node().GetComponentInChildren<ItemEffectProxy>(true);
    m_itemEffects = node().GetComponentsInChildren<ItemEffectProxy>(true);
    RefreshShadows();
    Send::RegisterMsg(SendType::ResetAllItem, Handler(this, &ItemProxy::OnResetAllItem));
    Send::RegisterMsg(SendType::BossClearItem, Handler(this, &ItemProxy::OnBossClearItemMsg));
}

void ItemProxy::RefreshShadows() {
    // One captured part is enough to hide all the shadows of the prop.
    bool captured = false;
    for (const ItemEffectProxy* effect : m_itemEffects) captured = captured || effect->RigidbodyOn;
    for (engine::Node* shadow : m_shadowGos) shadow->SetActive(!captured);
}

void ItemProxy::SetData() {
    // Debris only hides when it is taken in; a prop handed out again is whole.
    for (ItemEffectProxy* effect : m_itemEffects) {
        if (effect->node().Layer() == kHouseDebrisLayer && !effect->node().ActiveSelf()) effect->node().SetActive(true);
    }
    if (itemEffectProxy) itemEffectProxy->SetData();
    RefreshShadows();
}

void ItemProxy::ClearData() {
    // Only nodes with "Clone" in their name are cleared; others are left as they are. The flag
    // turns away a nested call, should resetting a part lead back here.
    if (!NameHas(node().Name(), "Clone") || m_isClearing) return;
    m_isClearing = true;
    if (itemEffectProxy) itemEffectProxy->ClearData();
    for (ItemEffectProxy* effect : m_itemEffects) {
        // A part on the root is itemEffectProxy itself, since Awake looks there first, and has
        // been cleared above.
        if (&effect->node() == &node()) continue;
        if (auto* reset = effect->node().GetComponent<ItemResetProxy>()) {
            reset->ClearData();
        } else {
            effect->ClearData();
        }
    }
    // The root itself may still be on its way in when its last slice is counted: it leaves the
    // absorber whole, or it would be dragged along when it is handed out again.
    if (auto* caught = node().GetComponent<DT_Caught>()) caught->ClearData();
    if (auto* reset = node().GetComponent<ItemResetProxy>()) node().SetLocalScale(reset->oriScale);
    // A prop already back in the pool is inactive, so this test keeps it from being recycled and
    // announced a second time.
    if (node().ActiveInHierarchy()) {
        framework::ObjectPool::Instance().Recycle(&node());
        Send::SendMsg(SendType::TornadoRemoveItem, &node());
    }
    m_isClearing = false;
}

// Props at a smaller x than the tornado go at any distance. Ahead of it, debris ignores `radius`
// for its own limit of 100 and must have z > 0: at distance 80 with radius 50, debris at z = 5
// goes while an ordinary prop stays.
bool ItemProxy::IsBossCleared(engine::Vec3 position, float radius, float tornadoX) const {
    const engine::Vec3 here = node().Position();
    if (here.x < tornadoX) return true;
    if (node().Layer() == kHouseDebrisLayer) return engine::Vec3::Distance(here, position) <= BIG_DEBRIS_CLEAR_RADIUS && here.z > 0;
    return engine::Vec3::Distance(here, position) <= radius;
}

void ItemProxy::OnBossClearItem(engine::Vec3 position, float radius) {
    const WorldView* view = WorldViewMgr::Exists() ? WorldViewMgr::Instance().currentWorldView : nullptr;
    const TornadoView* tornado = view ? view->tornadoView : nullptr;
    // Without a tornado the dividing line falls back to x = 0.
    const float tornadoX = tornado ? tornado->node().Position().x : 0.0f;
    if (IsBossCleared(position, radius, tornadoX)) ClearData();
}

void ItemProxy::OnResetAllItem(const framework::MsgArgs&) { ClearData(); }

// The sender must pass the centre as argument 0 and the radius as argument 1.
void ItemProxy::OnBossClearItemMsg(const framework::MsgArgs& args) { OnBossClearItem(args.Vector3(0), args.Float(1)); }

}  // namespace city
