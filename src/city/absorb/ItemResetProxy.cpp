#include "city/absorb/ItemResetProxy.h"

#include "city/absorb/DT_Caught.h"
#include "city/absorb/ItemEffectProxy.h"
#include "city/layout/SpawnScaleAnim.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "framework/bus/Send.h"

namespace city {

using framework::Handler;
using framework::Send;
using framework::SendType;

ItemResetProxy::~ItemResetProxy() {
    if (registered_ && Send::Exists()) Send::UnregisterMsg(SendType::ResetAllItem, Handler(this, &ItemResetProxy::OnResetAllItem));
}

void ItemResetProxy::Awake() {
    Remember();
    Send::RegisterMsg(SendType::ResetAllItem, Handler(this, &ItemResetProxy::OnResetAllItem));
    registered_ = true;
}

void ItemResetProxy::Remember() {
    oriParent = node().Parent();
    oriLocalPos = node().LocalPosition();
    oriLocalEuler = node().LocalEulerAngles();
    // A part caught while it still pops in belongs at its full size, not at the pop's scale.
    const auto* pop = node().GetComponent<SpawnScaleAnim>();
    oriScale = pop && pop->Playing() ? pop->Target() : node().LocalScale();
}

void ItemResetProxy::Reset(bool changePos) {
    if (oriParent && node().Parent() != oriParent) node().SetParent(oriParent, true);
    if (changePos) {
        node().SetLocalEulerAngles(oriLocalEuler);
        node().SetLocalPosition(oriLocalPos);
        node().SetLocalScale(oriScale);
    }
    engine::tween::KillTweensOf(&node());
}

void ItemResetProxy::ClearData() {
    if (!oriParent) return;
    Reset(true);
    // The caught state is cleared rather than the component removed: the part is taken in
    // again and again, and keeping the component spares an allocation each time.
    if (auto* caught = node().GetComponent<DT_Caught>()) caught->ClearData();
    if (auto* part = node().GetComponent<ItemEffectProxy>()) part->ClearData();
}

void ItemResetProxy::OnResetAllItem(const framework::MsgArgs&) { ClearData(); }

}  // namespace city
