/*
 * Hands a prop's slices to the absorber one after another and puts everything back afterwards.
 * SetRigidbody(true) reports a part over the message bus, except for a big house, which starts its
 * break-up through Active instead. Update then calls SetRigidbody(true) on each slice in turn. On
 * the way back each slice's Reset also calls its parent's Reset, and once the count reaches
 * sliceCount, FinishReset restores the prop. Restores rely on the local pose and parent stored in
 * Awake.
 */
#include "city/absorb/ItemEffectProxy.h"

#include "city/absorb/DT_Caught.h"
#include "city/layout/ItemProxy.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "framework/bus/Send.h"

namespace city {

using framework::Send;
using framework::SendType;

void ItemEffectProxy::Awake() {
    oriLocalPos = node().LocalPosition();
    oriLocalRot = node().LocalRotation();
    oriLocalScale = node().LocalScale();
    oriParent = node().Parent();
    m_ownerItemProxy = node().GetComponentInParent<ItemProxy>();
    // Only the two house types look up a mesh. A null mesh later tells SetData that the slices
    // themselves are the visible prop.
    if (type == SceneItemType::House || type == SceneItemType::BigHouse) mesh = node().GetComponent<engine::MeshRenderer>();
    if (type == SceneItemType::House) {
        floor = node().Find("floor");
        if (floor) floor->SetActive(true);
    }
    if (type == SceneItemType::Box || type == SceneItemType::House || type == SceneItemType::BigHouse) CollectSlices();
}

// boxSlices and sliceEffects run in parallel: a slice without an ItemEffectProxy still gets a null
// entry, so one index fits both lists.
void ItemEffectProxy::CollectSlices() {
    boxSlices.clear();
    sliceEffects.clear();
    for (size_t i = 0; i < node().ChildCount(); ++i) {
        engine::Node* child = node().Child(i);
        if (child->Layer() != kSliceLayer) continue;
        boxSlices.push_back(child);
        sliceEffects.push_back(child->GetComponent<ItemEffectProxy>());
    }
    sliceCount = static_cast<int>(boxSlices.size());
}

void ItemEffectProxy::RestorePose() {
    // A part that never woke up was never moved; its remembered pose is not known yet.
    if (!IsAwake()) return;
    if (auto* caught = node().GetComponent<DT_Caught>()) caught->ClearData();
    // The parent goes first, because the local pose is only right under the original parent.
    if (oriParent && node().Parent() != oriParent) node().SetParent(oriParent, false);
    node().SetLocalPosition(oriLocalPos);
    node().SetLocalRotation(oriLocalRot);
    node().SetLocalScale(oriLocalScale);
}

void ItemEffectProxy::RestoreSlice(size_t index, bool show) {
    if (ItemEffectProxy* slice = sliceEffects[index]) {
        slice->RestorePose();
        // Only a slice that was handed over is taken back, so untouched slices send no message.
        if (slice->RigidbodyOn) slice->SetRigidbody(false);
    }
    boxSlices[index]->SetActive(show);
}

void ItemEffectProxy::ShowAllSlices(bool show) {
    for (engine::Node* slice : boxSlices) slice->SetActive(show);
}

void ItemEffectProxy::SetOwnLook(bool on) {
    if (mesh) mesh->SetEnabled(on);
    if (floor) floor->SetActive(on);
}

void ItemEffectProxy::SetData() {
    StopBreakUp();
    resetReady = false;
    sliceResetCount = 0;
    if (mesh) mesh->SetEnabled(true);
    // A prop without its own mesh shows its slices from the start; one with a mesh hides them
    // until it breaks up.
    for (size_t i = 0; i < boxSlices.size(); ++i) RestoreSlice(i, mesh == nullptr);
}

void ItemEffectProxy::SetRigidbody(bool on) {
    RigidbodyOn = on;
    if (m_ownerItemProxy) m_ownerItemProxy->RefreshShadows();
    if (on) {
        // A big house is never offered to the tornado itself; only its slices are.
        if (type == SceneItemType::BigHouse) {
            Active();
            return;
        }
        if (node().ActiveInHierarchy()) Send::SendMsg(SendType::TornadoAddItem, &node());
    } else {
        Send::SendMsg(SendType::TornadoRemoveItem, &node());
    }
}

// Prepares the look and the interval for the type, then captures the first slice within this call.
// A call during a running break-up is ignored, as it would start again from slice 0. Slices and
// common parts have nothing to break up.
void ItemEffectProxy::Active() {
    if (IsBreaking()) return;
    switch (type) {
        case SceneItemType::Box:
            sliceResetCount = 0;
            breakInterval_ = BOX_SLICE_STEP;
            break;
        case SceneItemType::House:
            sliceResetCount = 0;
            SetOwnLook(false);
            ShowAllSlices(true);
            breakInterval_ = HOUSE_SLICE_STEP;
            break;
        case SceneItemType::BigHouse:
            // The whole break-up is spread over BIG_HOUSE_TIME whatever the slice count: 50 slices
            // give 0.05 s each. Zero slices must not reach the division.
            breakInterval_ = sliceCount > 0 ? BIG_HOUSE_TIME / static_cast<float>(sliceCount) : 0.0f;
            if (mesh) mesh->SetEnabled(false);
            sliceResetCount = 0;
            ShowAllSlices(true);
            break;
        case SceneItemType::BoxSlice:
        case SceneItemType::Common:
            return;
    }
    if (sliceCount == 0 || !node().ActiveInHierarchy()) return;
    breakStep_ = 0;
    breakWait_ = 0;
    SetPassIdle(engine::ScenePass::Update, false);
    Update(0);
}

void ItemEffectProxy::Update(float dt) {
    if (breakStep_ < 0) return;
    breakWait_ -= dt;
    // A long frame catches up on several slices. With an interval of 0.05 and 0.05 left to wait, a
    // dt of 0.12 captures two slices and leaves 0.03. The step is tested again each round because
    // capturing a slice may stop the sequence.
    while (breakStep_ >= 0 && breakWait_ <= 0) {
        if (breakStep_ >= sliceCount) {
            StopBreakUp();
            return;
        }
        const size_t i = static_cast<size_t>(breakStep_++);
        if (type == SceneItemType::Box) boxSlices[i]->SetActive(true);
        if (ItemEffectProxy* slice = sliceEffects[i]) slice->SetRigidbody(true);
        breakWait_ += breakInterval_;
    }
}

// A break-up cut short here is not resumed; the next Active starts from the first slice.
void ItemEffectProxy::OnDisable() { StopBreakUp(); }

void ItemEffectProxy::Reset() {
    switch (type) {
        case SceneItemType::Box:
        case SceneItemType::House:
        case SceneItemType::BigHouse:
            resetReady = true;
            // Counts slices that have come home: with three slices the third call finishes the
            // reset. Without slices the first call does.
            if (++sliceResetCount >= sliceCount) FinishReset();
            break;
        case SceneItemType::BoxSlice:
            if (node().ActiveInHierarchy()) {
                RestorePose();
                SetRigidbody(false);
                node().SetActive(false);
            }
            // The parent is told even if the slice was already inactive; otherwise its count could
            // fall short and the prop would never be restored.
            if (parentItemProxy) parentItemProxy->Reset();
            break;
        case SceneItemType::Common:
            if (createItemProxy) createItemProxy->ClearData();
            break;
    }
}

// Shows the prop whole again and passes it to createItemProxy; a big house without one is just
// switched off. The slice counter is left alone here, since SetData, Active and ClearData each
// zero it for the next round.
void ItemEffectProxy::FinishReset() {
    ShowAllSlices(true);
    if (mesh) mesh->SetEnabled(true);
    if (type == SceneItemType::BigHouse) {
        if (createItemProxy) {
            createItemProxy->ClearData();
        } else {
            node().SetActive(false);
        }
        ShowAllSlices(false);
    } else {
        if (floor) floor->SetActive(true);
        if (createItemProxy) createItemProxy->ClearData();
    }
    Send::SendMsg(SendType::TornadoRemoveItem, &node());
    resetReady = false;
}

// Ends in the hidden state, with all slices home and switched off; SetData makes the prop
// presentable again.
void ItemEffectProxy::ClearData() {
    StopBreakUp();
    sliceResetCount = 0;
    if (RigidbodyOn) SetRigidbody(false);
    RigidbodyOn = false;
    for (size_t i = 0; i < boxSlices.size(); ++i) RestoreSlice(i, false);
}

}  // namespace city
