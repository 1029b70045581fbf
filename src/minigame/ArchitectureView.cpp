/*
 * Runs one building that the tornado can wreck. The constructor finds the parts and subscribes to
 * the trigger; SetData places the building, wraps its children as cells and takes a hit-point bar
 * from the pool. A touch leads to instant death, a single hit with a rebound, or damage at
 * intervals from Update, depending on the levels. Death, reached directly or through the bar's
 * deathAction, swaps the whole mesh for the cells and sends the messages. ClearData undoes the
 * setup and returns the node to the pool.
 */
#include "minigame/ArchitectureView.h"

#include "city/layout/ItemInfo.h"
#include "city/layout/ItemRandowShowProxy.h"
#include "city/life/PeopleProxy.h"
#include "combat/boss/BloodProxy.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/pool/ObjectPool.h"
#include "framework/tools/ToolMgr.h"
#include "minigame/CellView.h"
#include "minigame/TornadoPlayerView.h"
#include "minigame/TriggerProxy.h"

namespace minigame {

namespace {
constexpr float kShakeTime = 0.2f;
constexpr float kShakeStrength = 0.2f;
constexpr int kShakeVibrato = 5;
constexpr float kShakeRandomness = 20;
// Ticks are summed frame times: a tick that lands a rounding error short still counts.
constexpr float kTickTolerance = 1e-4f;
}  // namespace

ArchitectureView::ArchitectureView(engine::Node& node) : itemGO(&node), Trans(&node) {
    collider = node.GetComponent<engine::Collider>();
    mesh = node.GetComponent<engine::MeshRenderer>();
    peopleProxy = node.GetComponentInChildren<city::PeopleProxy>(true);
    showProxy = node.GetComponentInChildren<city::ItemRandowShowProxy>(true);
    bloodPos = node.Find(kBloodPosName);
    if (collider) {
        collider->SetTrigger(true);
    } else {
        engine::Log::Error("ArchitectureView: " + node.Name() + " has no collider; the tornado cannot touch it");
    }
    trigger = node.GetOrAddComponent<TriggerProxy>();
    // The weak reference is what teardown uses, because the node and its relay may be destroyed
    // before this object.
    triggerRef_ = engine::ComponentRef<TriggerProxy>(trigger);
    trigger->Subscribe([this](engine::Node& other) { EnterTornado(other); },
                       [this](engine::Node& other) { ExitTornado(other); });
}

// Torn down without ClearData (the whole game going away): nothing may call back into it.
ArchitectureView::~ArchitectureView() {
    shake_.Kill();
    if (TriggerProxy* relay = triggerRef_.Get()) relay->Unsubscribe();
}

// Reads 0 both before a bar is taken and after death, when the bar has been let go.
int ArchitectureView::HP() const { return bloodProxy ? bloodProxy->HP : 0; }

void ArchitectureView::SetData(int level, const city::ItemInfo& record, TornadoPlayerView* player) {
    Level = level;
    Trans->SetPosition(record.pos);
    Trans->SetEulerAngles(record.eulerAngles);
    // Kept so that ClearData can undo whatever a shake has done to the scale before the node is
    // pooled.
    restScale_ = Trans->LocalScale();
    playerView = player;
    for (size_t i = 0; i < Trans->ChildCount(); ++i) {
        engine::Node* child = Trans->Child(i);
        // The anchor of the hit-point bar is not a piece of the building, so it gets no cell.
        if (child->Name() == kBloodPosName) continue;
        auto cell = std::make_unique<CellView>(*child);
        cell->SetData(player);
        cells.push_back(std::move(cell));
    }
    // Needs Level, which picks the hit points. The cells must exist before SetMeshActive, which
    // switches them.
    TakeBloodBar();
    SetMeshActive(true);
    if (peopleProxy) {
        peopleProxy->RangePeople();
        peopleProxy->SetIdle();
    }
    if (Trans->Layer() != kArchitectureLayer) engine::Log::Error(kLayerError);
}

void ArchitectureView::TakeBloodBar() {
    engine::Node* bar = framework::ObjectPool::Instance().Get(kBloodFolder, kBloodTemplate, bloodPos, false);
    bloodProxy = bar ? bar->GetComponent<combat::BloodProxy>() : nullptr;
    if (!bloodProxy) {
        engine::Log::Error("ArchitectureView: no hit-point bar for " + Trans->Name());
        return;
    }
    if (bloodPos) {
        bar->SetPosition(bloodPos->Position());
        bar->SetLocalScale(bloodPos->LocalScale().x);
    }
    const size_t level = static_cast<size_t>(Level);
    // Levels past the end of the list use its last entry. A negative level does too, since the
    // cast to size_t makes it very large.
    bloodProxy->SetData(level < kHPList.size() ? kHPList[level] : kHPList.back());
    bloodProxy->deathAction = [this] { Death(); };
}

// With a whole mesh, either the mesh or the cells are shown. Without one, the cells keep their
// state, except as the second condition says.
void ArchitectureView::SetMeshActive(bool show) {
    if (mesh) {
        mesh->SetEnabled(show);
        for (const auto& cell : cells) cell->Trans->SetActive(!show);
    }
    // A building with neither proxy has its cells active in both states, overriding the swap
    // above.
    if (!peopleProxy && !showProxy) {
        for (const auto& cell : cells) cell->Trans->SetActive(true);
    }
}

void ArchitectureView::EnterTornado(engine::Node& other) {
    if (!other.CompareTag(CellView::kTornadoTag) || isDestory || !playerView) return;
    // Against a building of level 3, a tornado of level 3 or more destroys it at once; a weaker
    // one goes on to the branches below.
    if (playerView->ViewLevel >= Level) {
        Death();
    } else if (Level > kReboundAbove) {
        DoDamage();
        playerView->Rebound();
    } else {
        // Damage is not dealt on contact here; Update deals it once enough time has passed.
        inTornado = true;
    }
}

void ArchitectureView::ExitTornado(engine::Node& other) {
    if (other.CompareTag(CellView::kTornadoTag)) inTornado = false;
}

void ArchitectureView::Update(float dt) {
    if (inTornado) {
        curTime += dt;
        if (curTime + kTickTolerance >= kDamageInterval) {
            // Starts from zero, so time beyond the interval is dropped and a long frame deals one
            // hit at most.
            curTime = 0;
            DoDamage();
        }
    }
    // Cells are updated after the building's death as well, since that is when Active has been
    // called on them.
    for (const auto& cell : cells) cell->Update(dt);
}

void ArchitectureView::DoDamage() {
    if (isDestory || !playerView) return;
    // Ends the running shake first, so that two shakes do not drive the scale together.
    shake_.Kill(true);
    shake_ = engine::tween::ShakeScale(Trans, kShakeTime, kShakeStrength, kShakeVibrato, kShakeRandomness, true);
    // Kept last, because the bar may call Death through its deathAction, which sets bloodProxy to
    // null.
    if (bloodProxy) bloodProxy->DoDamage(playerView->Damage);
}

void ArchitectureView::Death() {
    if (isDestory) return;
    // Set before anything else, so a second call, from a touch or from the bar, returns at once
    // and the messages go out once.
    isDestory = true;
    inTornado = false;
    // The bar may be in the middle of calling this: its action stays, the bar goes back, and
    // the building lets go of it so it cannot recycle a bar that another building took since.
    if (bloodProxy) bloodProxy->ClearData();
    bloodProxy = nullptr;
    ShowExp();
    // The cells are made visible before Active is called on them.
    SetMeshActive(false);
    if (peopleProxy) peopleProxy->SetCrazy();
    for (const auto& cell : cells) cell->Active();
    framework::Send::SendMsg(framework::SendType::PlayerLevelUp);
    framework::Send::SendMsg(framework::SendType::CheckAllDestory);
}

void ArchitectureView::ShowExp() {
    engine::Node* point = playerView ? playerView->expPosTran : nullptr;
    if (!point) return;
    engine::Node* exp = framework::ObjectPool::Instance().Get(kExpFolder, kExpTemplate, false);
    if (!exp) return;
    exp->SetPosition(point->Position());
    exp->SetLocalScale(point->LocalScale().x);
    if (auto* text = exp->GetComponentInChildren<engine::ui::Text>(true)) {
        // The amount is 100 for each level, so a level 3 building passes 300 to ACNum.
        text->text = "EXP+" + framework::ToolMgr::ACNum(static_cast<double>(Level) * 100);
    }
}

// Ends this object's use of the node. Only the constructor subscribes to the trigger, so calling
// SetData afterwards would not bring the touches back.
void ArchitectureView::ClearData() {
    shake_.Kill();
    Trans->SetLocalScale(restScale_);
    if (bloodProxy) {
        // The action captures this object, so it is removed before the bar goes back for others to
        // use. Death has to leave it in place, as it may be running inside it.
        bloodProxy->deathAction = nullptr;
        bloodProxy->ClearData();
        bloodProxy = nullptr;
    }
    if (TriggerProxy* relay = triggerRef_.Get()) relay->Unsubscribe();
    trigger = nullptr;
    triggerRef_ = {};
    for (const auto& cell : cells) cell->ClearData();
    cells.clear();
    // Death may have turned the mesh off, and the pooled node must come back whole.
    if (mesh) mesh->SetEnabled(true);
    framework::ObjectPool::Instance().Recycle(Trans);
}

}  // namespace minigame
