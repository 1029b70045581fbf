/*
 * Stages a boss on a pooled object, from its entrance to its break-up. SetData binds the BossInfo,
 * hides the fragments already lost and starts the entrance; NoDamage blocks hits until that is
 * over. DoDamage lowers the hit points and turns the remaining rate into a fragment index, up to
 * which fragments break off. Each one reports back when its flight ends, and once RecycleFragments
 * holds as many as Fragments, ClearData returns the object to the pool. A new fight starts with
 * SetData again.
 */
#include "combat/boss/BossView.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "combat/CityLink.h"
#include "combat/boss/BossInfo.h"
#include "combat/boss/DamageNumberProxy.h"
#include "combat/boss/RenTIProxy.h"
#include "combat/boss/RendererBounds.h"
#include "engine/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/pool/ObjectPool.h"
#include "framework/tools/Util.h"

namespace combat {

using framework::Send;
using framework::SendType;

namespace {

// Distance from the world root by boss index, starting at 1: boss 1 stands at 2 and boss 10 at 50.
constexpr float kDistances[10] = {2.0f, 4.0f, 6.0f, 8.0f, 10.0f, 12.0f, 20.0f, 20.0f, 30.0f, 50.0f};

// "-{0}" with the damage, written into the text's own buffer: a strike allocates nothing.
void WriteDamageText(std::string& out, int damage) {
    // The longest int has 11 characters with its sign, so 16 are enough and the result of to_chars
    // needs no error check.
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, damage).ptr;
    out.assign(1, '-');
    out.append(digits, static_cast<size_t>(end - digits));
}

}  // namespace

float BossView::DistanceFor(int index) { return index >= 1 && index <= 10 ? kDistances[index - 1] : 0.0f; }

// Gives the index of the last broken fragment; a negative result means none. With 20 fragments,
// full health gives -2, half health gives 8 (fragments 0 to 8 are gone) and a rate of 0.04 gives
// 18. The last fragment thus holds until the rate reaches 0, when the result is the count itself
// and covers them all.
int BossView::BrokenIndex(int count, float rate) {
    if (rate <= 0) return count;
    return count - static_cast<int>(rate * static_cast<float>(count)) - 2;
}

BossView::BossView(engine::Node* object) : go(object), Tran(object) {
    framework::Util::BindControls(*go, {
        {"Point", Point},
        {"Canvas/BG", HpGo},
        {"Canvas/BG/mask/progress1", imgHp},
        {"Canvas/BG/mask/Text (1)", txtHP},
        {"Canvas/HP", damagePoint},
        {"Fragments", m_fragmentRoot},
    });
    if (m_fragmentRoot) {
        // Stays null on a figure without this component, and that choice decides how the boss
        // enters and which shadows are prepared.
        renTiProxy = m_fragmentRoot->GetComponent<RenTIProxy>();
        for (size_t i = 0; i < m_fragmentRoot->ChildCount(); ++i) {
            Fragments.push_back(std::make_unique<BossFragmentView>(m_fragmentRoot->Child(i)));
        }
    }
    CacheRootShadows();
}

// The entrance callbacks capture this, so the tween must end with the view.
BossView::~BossView() { tween_.Kill(); }

void BossView::CacheRootShadows() { rootShadows.Cache(*go, m_fragmentRoot); }

void BossView::SetData(BossInfo* bossInfo) {
    info = bossInfo;
    NoDamage = true;
    recycled_ = false;
    if (HpGo) HpGo->SetActive(true);
    // Comes before the shadows are prepared, because SetData on a fragment restores its shadows
    // and would undo that. It also comes before RefreshRenderers, which must not pick up hidden
    // fragments.
    InitFragments();
    rootShadows.PrepareForShow();
    if (renTiProxy) {
        renTiProxy->PrepareShadowsForShow();
    } else {
        for (const auto& fragment : Fragments) fragment->PrepareShadowsForShow();
    }
    SetPos();
    RefreshUI();
    RefreshRenderers();
}

void BossView::InitFragments() {
    const int count = static_cast<int>(Fragments.size());
    if (count == 0 || !info) return;
    const int broken = BrokenIndex(count, info->GetHpRate());
    RecycleFragments.clear();
    for (int i = 0; i < count; ++i) {
        BossFragmentView* fragment = Fragments[static_cast<size_t>(i)].get();
        fragment->SetData(info->Index, i <= broken);
        // Fragments lost in an earlier fight count as gone from the start. Without this the list
        // could never fill up, as they have no flight left to report.
        if (i <= broken) RecycleFragments.push_back(fragment);
        fragment->RecycleAction = [this](BossFragmentView* gone) { RecycleFragment(gone); };
    }
}

// Places the boss and starts one of two entrances. With a RenTIProxy it stands on the ground at
// once and the proxy reports when hits may land. Otherwise it starts in the air at scale 0, boss 3
// at (6, 6, 0), grows to full size, then drops to height 0 and lands.
void BossView::SetPos() {
    if (engine::Node* root = City().WorldRoot()) go->SetParent(root, false);
    const float x = DistanceFor(info ? info->Index : 0);
    if (renTiProxy) {
        go->SetLocalPosition({x, 0, 0});
        go->SetLocalScale(1.0f);
        renTiProxy->Show([this] { NoDamage = false; }, [this] { ShowRootShadows(RENTI_SHOW_TIME); });
    } else {
        go->SetLocalPosition({x, x, 0});
        go->SetLocalScale(0.0f);
        tween_ = engine::tween::Scale(go, 1.0f, BOSS_SHOW_TIME).OnComplete([this] {
            ShowRootShadows(BOSS_SHOW_TIME);
            for (const auto& fragment : Fragments) fragment->ShowShadows(BOSS_SHOW_TIME);
            tween_ = engine::tween::LocalMoveY(go, 0.0f, BOSS_SHOW_TIME).OnComplete([this] { Land(); });
        });
    }
    // The second value is twice the distance but at least 20: boss 3 sends 20, boss 9 sends 60.
    Send::SendMsg(SendType::BossClearItem, go->Position(), std::max(2.0f * x, 20.0f));
}

void BossView::Land() {
    tween_ = {};
    NoDamage = false;
    // Heavier bosses shake the camera more: index 5 gives 0.5, and a missing info gives none.
    const float shake = static_cast<float>(info ? info->Index : 0) * 0.1f;
    Send::SendMsg(SendType::CameraShake, shake, shake);
}

void BossView::RefreshUI() {
    if (!info) return;
    const float rate = info->GetHpRate();
    if (imgHp) imgHp->SetFillAmount(rate);
    if (txtHP) txtHP->text = std::to_string(info->Hp());
}

void BossView::RefreshRenderers() {
    m_renderers.clear();
    // The false leaves out inactive objects, so fragments already lost are not collected.
    for (engine::MeshRenderer* renderer : go->GetComponentsInChildren<engine::MeshRenderer>(false)) {
        if (renderer->Enabled()) m_renderers.push_back(renderer);
    }
}

void BossView::DoDamage(int damage, float scale) {
    if (NoDamage || !info) return;
    info->DoDamage(damage);
    RefreshUI();
    // Runs before the fragments are updated, so BossDeath goes out while the last of them are
    // still in place.
    CheckDeath();
    const int broken = BrokenIndex(static_cast<int>(Fragments.size()), info->GetHpRate());
    if (renTiProxy) renTiProxy->RefreshProgress(broken);
    for (int i = 0; i < static_cast<int>(Fragments.size()); ++i) {
        BossFragmentView* fragment = Fragments[static_cast<size_t>(i)].get();
        if (i <= broken) fragment->Destroy();
        // A fragment destroyed on the line above ignores the shake, so only the next
        // shakeFragmentCount standing ones tremble.
        if (i <= broken + shakeFragmentCount) fragment->DoShake();
    }
    // No fragment will fly in to recycle a dead boss whose fragments were all gone already.
    if (info->IsDeath() && AllFragmentsGone()) {
        // The object is back in the pool after this, so the damage number, which would hang on it,
        // is skipped.
        ClearData();
        return;
    }
    ShowDamageNumber(damage, scale);
}

void BossView::DoDamageRate(float rate) {
    if (!info) return;
    // The rate is a percentage of the full hit points, not of those left, and the fraction is
    // dropped: 5 of 250 gives 12.5 and deals 12.
    const float share = static_cast<float>(info->MaxHp) * rate * 0.01f;
    DoDamage(static_cast<int>(share), METEORITE_NUMBER_SCALE);
}

void BossView::ShowDamageNumber(int damage, float scale) {
    if (!damagePoint) return;
    engine::Node* number = framework::ObjectPool::Instance().Get("Other", "HP", damagePoint, false);
    if (!number) return;
    number->SetParent(damagePoint, false);
    // A pooled number may still carry the state of its last use, so its position, scale, rotation
    // and active flag are all set anew.
    number->SetLocalPosition({0, DamageNumberStartY(scale), 0});
    number->SetLocalScale(1.0f);
    number->SetLocalRotation(engine::Quat::Identity());
    number->SetActive(true);
    if (engine::Node* textNode = number->Find("Text")) {
        if (auto* text = textNode->GetComponent<engine::ui::Text>()) WriteDamageText(text->text, damage);
        // Only the text child is scaled. The root stays at 1, and the start height and rise are
        // worked out from the scale instead.
        textNode->SetLocalScale(scale);
    }
    if (auto* rise = number->GetComponent<DamageNumberProxy>()) rise->Rise(DamageNumberRise(scale));
}

void BossView::CheckDeath() {
    if (!info || info->Hp() > 0) return;
    if (HpGo) HpGo->SetActive(false);
    HideAllShadows();
    Send::SendMsg(SendType::BossDeath);
    // The delayed call captures nothing, so it still releases the camera if this view has been
    // cleared by then.
    engine::tween::DelayedCall(RELEASE_DELAY, [] {
        Send::SendMsg(SendType::CameraCancelLock);
        Send::SendMsg(SendType::RefreshMoveSpeed);
    });
}

void BossView::HideAllShadows() {
    rootShadows.Hide();
    for (const auto& fragment : Fragments) fragment->HideShadows();
    if (renTiProxy) renTiProxy->HideShadows();
}

void BossView::RecycleFragment(BossFragmentView* fragment) {
    RecycleFragments.push_back(fragment);
    if (AllFragmentsGone()) ClearData();
}

// Also true for a figure without fragments, which is therefore cleared on the very hit that kills
// it.
bool BossView::AllFragmentsGone() const { return RecycleFragments.size() >= Fragments.size(); }

void BossView::ClearData() {
    if (recycled_) return;
    // Set before the clean-up, so a repeated call can't hand the same object to the pool twice.
    recycled_ = true;
    tween_.Kill();
    tween_ = {};
    HideAllShadows();
    for (const auto& fragment : Fragments) {
        // Dropped before the fragment is reset, so no fragment can report to a view that is
        // already cleared. This may run inside one of those callbacks.
        fragment->RecycleAction = nullptr;
        fragment->ClearData();
    }
    framework::ObjectPool::Instance().Recycle(go);
    Send::SendMsg(SendType::RefreshMoveSpeed);
}

engine::Vec3 BossView::GetDamagePos() const {
    for (const auto& fragment : Fragments) {
        // Fragments break in index order, so the first one standing is the next to go.
        if (!fragment->isDestroy) return fragment->go->Position();
    }
    return go->Position();
}

engine::Vec3 BossView::GetRandomBodyPos() {
    // An empty list is gathered once more; if nothing is visible even then, the point falls back
    // to GetDamagePos.
    if (m_renderers.empty()) RefreshRenderers();
    if (m_renderers.empty()) return GetDamagePos();
    engine::Random& random = engine::Random::Instance();
    const engine::MeshRenderer* renderer = m_renderers[static_cast<size_t>(random.Range(0, static_cast<int>(m_renderers.size())))];
    return RandomPointIn(WorldBounds(*renderer), random);
}

}  // namespace combat
