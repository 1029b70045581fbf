/*
 * Carries one obstacle through a chain of tweens and timed hits. InitItem must come first, as it
 * finds the item, its bar and its resting transform; SetPos then slides the object in and its
 * completion calls StartAttack. From there Update's hits drain HP until IndraftRotato pulls the
 * item away, Reward pays, and a delayed message asks the manager to remove the view. The bar's
 * active state doubles as the sign that the obstacle has arrived, gating both damage and wind
 * trails. The object is pooled, so ClearView has to undo what was done to the item.
 */
#include "combat/obstacle/ObstacleView.h"

#include <algorithm>
#include <string>

#include "combat/CityLink.h"
#include "combat/boss/RenTIProxy.h"
#include "combat/boss/RendererBounds.h"
#include "combat/obstacle/ObstacleMgr.h"
#include "economy/WorldMgr.h"
#include "engine/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "framework/bus/Send.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/SoundMgr.h"
#include "framework/pool/ObjectPool.h"

namespace combat {

using framework::Send;
using framework::SendType;

namespace {

constexpr float kDistances[10] = {2.0f, 4.0f, 6.0f, 10.0f, 10.0f, 12.0f, 20.0f, 20.0f, 25.0f, 50.0f};

}  // namespace

float ObstacleView::DistanceFor(int floors) { return floors >= 1 && floors <= 10 ? kDistances[floors - 1] : 0.0f; }

ObstacleView::ObstacleView(engine::Node* object) : go(object), Trans(object) {
    if (!go) return;
    for (size_t i = 0; i < go->ChildCount(); ++i) itemList.push_back(go->Child(i));
    maxHP = MAX_HP;
}

// Tween callbacks capture this, so none may outlive the view.
ObstacleView::~ObstacleView() { KillTweens(); }

void ObstacleView::KillTweens() {
    tween.Kill();
    rotatoTween.Kill();
    tween = {};
    rotatoTween = {};
}

void ObstacleView::InitItem() {
    // The item is one size above the unlocked floors: three floors in world 1 show "Item_1_4",
    // while nine and ten floors both give size 10.
    index = std::min(economy::CurrentWorldUnlockedFloors() + 1, 10);
    const int w = economy::WorldMgr::Instance().GetCurWorldIndex();
    const std::string name = "Item_" + std::to_string(w) + "_" + std::to_string(index);
    for (engine::Node* item : itemList) {
        const bool match = item->Name() == name;
        item->SetActive(match);
        if (!match) continue;
        showItem = item;
        if (engine::Node* fill = item->Find(HP_FILL_PATH)) imgHp = fill->GetComponent<engine::ui::Image>();
        hpGo = item->Find(HP_NODE_NAME);
        renTiProxy = item->GetComponent<RenTIProxy>();
        // Taken before any tween touches the item; ClearView puts these values back.
        orinalPos = item->LocalPosition();
        orinalScale = item->LocalScale();
        orinalEuler = item->LocalEulerAngles();
        CacheShadows();
    }
    if (hpGo && go) {
        hpGo->SetActive(false);
        // The bar hangs from the root while in use, so the item's shaking, spinning and shrinking
        // do not carry it along. ClearView returns it, because the next InitItem looks for it
        // under the item.
        hpGo->SetParent(go, true);
    }
}

void ObstacleView::CacheShadows() {
    if (showItem) shadows.Cache(*showItem);
}

void ObstacleView::RestoreShadows() {
    shadows.Restore();
    shadows.Forget();
}

void ObstacleView::SetPos() {
    if (!go) return;
    if (engine::Node* root = City().WorldRoot()) go->SetParent(root, false);
    const float distance = DistanceFor(economy::CurrentWorldUnlockedFloors());
    const float speed = City().ItemMoveSpeed();
    // Starting three seconds of travel away and sliding linearly for ARRIVE_TIME makes the
    // obstacle move at the city's item speed. With distance 10 and speed 2 it goes from x = 16 to
    // 10 in 3 s. The factor 3 and ARRIVE_TIME must stay equal for this to hold.
    go->SetLocalPosition({distance + 3.0f * speed, 0, 0});
    tween = engine::tween::LocalMove(go, {distance, 0, 0}, ARRIVE_TIME)
                .SetEase(engine::Ease::Linear)
                .OnComplete([this, distance] {
                    tween = {};
                    StartAttack(distance);
                });
}

void ObstacleView::StartAttack(float distance) {
    if (hpGo) hpGo->SetActive(true);
    // Set before the messages, so receivers that read the flag already see the teardown under way.
    ObstacleMgr::Instance().isClearObstacle = true;
    const engine::Vec3 center = go ? go->Position() : engine::Vec3{};
    // Twice the distance but at least 20: a distance of 6 sends 20, and 25 sends 50.
    Send::SendMsg(SendType::BossClearItem, center, std::max(2.0f * distance, 20.0f));
    Send::SendMsg(SendType::StartClearObstacle);
    Send::SendMsg(SendType::RefreshMoveSpeed);
}

// The timer also runs during the approach, but DoDamage ignores those hits while the bar is
// hidden. Time beyond DAMAGE_TIME is dropped, so a long frame deals one hit.
void ObstacleView::Update(float dt) {
    time += dt;
    if (time < DAMAGE_TIME) return;
    time = 0;
    DoDamage(1);
}

void ObstacleView::DoDamage(int damage) {
    if (HP <= 0 || !hpGo || !hpGo->ActiveSelf()) return;
    HP -= damage;
    // With 30 of 40 points left the rate is 0.75: the bar is filled to 0.75 and the proxy gets
    // 0.25 as progress.
    const float rate = static_cast<float>(HP) / static_cast<float>(maxHP);
    if (renTiProxy) renTiProxy->RefreshProgress(1.0f - rate);
    if (imgHp) imgHp->SetFillAmount(rate);
    if (showItem) {
        // The previous shake ends first, so two shakes never drive the item together.
        tween.Kill();
        tween = engine::tween::ShakePosition(showItem, 0.1f, static_cast<float>(index) * 0.1f, 1, 0.1f, false, true);
    }
    if (HP <= 0) {
        HP = 0;
        framework::SoundMgr::Instance().PlaySound("ObstacleBreak");
        IndraftRotato();
    }
}

void ObstacleView::IndraftRotato() {
    const auto tornado = City().CityTornado();
    // The last hit has just started a shake, which would pull against the move below.
    KillTweens();
    // Hiding the bar also closes the gate for further hits and trails.
    if (hpGo) hpGo->SetActive(false);
    SetShadowAlpha(0.0f);
    if (!showItem) {
        Reward();
        return;
    }
    // Without a city tornado the target is the item's own place, so it spins and shrinks there and
    // the reward still follows.
    const engine::Vec3 target = tornado ? tornado->centralPoint : showItem->Position();
    tween = engine::tween::Move(showItem, target, INDRAFT_TIME).SetEase(engine::Ease::Linear).OnComplete([this] {
        // The shrink starts when the move ends, so the two take 0.8 s together, while the spin
        // covers just the first 0.4 s.
        tween = engine::tween::Scale(showItem, 0.0f, INDRAFT_TIME).OnComplete([this] {
            tween = {};
            Reward();
        });
    });
    engine::Node* item = showItem;
    // The float tween is used as a clock: each update turns the item a little further and the
    // tweened value is not read.
    rotatoTween = engine::tween::Float(0, 1, INDRAFT_TIME, {}).SetEase(engine::Ease::Flash).SetTarget(item).OnUpdate([item] {
        item->Rotate({1, 1, 1});
    });
}

void ObstacleView::Reward() {
    const double reward = economy::WorldMgr::Instance().CurSecIncome() * REWARD_SECONDS;
    Send::SendMsg(SendType::FlyText, reward);
    // Keeping the delayed call in tween lets ClearView cancel it, so an obstacle removed early by
    // another message sends no late RemoveObstacle.
    framework::CurrencyMgr::Instance().AddCash(reward);
    // The manager drops this view on RemoveObstacle, so the call holds nothing of it.
    tween = engine::tween::DelayedCall(REMOVE_DELAY, [] { Send::SendMsg(SendType::RemoveObstacle); });
}

void ObstacleView::ClearView() {
    // Tweens stop first, or they could overwrite the transform restored below.
    KillTweens();
    if (showItem) {
        RestoreShadows();
        showItem->SetLocalPosition(orinalPos);
        showItem->SetLocalScale(orinalScale);
        showItem->SetLocalEulerAngles(orinalEuler);
        if (hpGo) hpGo->SetParent(showItem, true);
    }
    showItem = nullptr;
    if (go) framework::ObjectPool::Instance().Recycle(go);
}

bool ObstacleView::CanPlayWindTrail() const { return showItem && hpGo && hpGo->ActiveSelf() && HP > 0; }

bool ObstacleView::IsLevelOneTornado() const {
    const auto level = City().CityTornadoLevel();
    return level && *level == 1;
}

// A level one tornado draws trails from the item's position; a higher or unknown level takes a
// random point on the body.
engine::Vec3 ObstacleView::GetWindTrailStartPos() {
    if (IsLevelOneTornado()) return showItem ? showItem->Position() : (go ? go->Position() : engine::Vec3{});
    return GetRandomBodyPos();
}

bool ObstacleView::IsChildPointObstacle() const {
    if (!showItem) return false;
    const std::string& name = showItem->Name();
    return name == "Item_1_5" || name == "Item_2_5" || name == "Item_3_5";
}

bool ObstacleView::IsValidBodyPoint(const engine::Node& child) {
    return child.ActiveInHierarchy() && child.Name() != HP_NODE_NAME;
}

bool ObstacleView::TryGetRandomChildBodyPos(engine::Vec3& pos) const {
    if (!IsChildPointObstacle()) return false;
    engine::Random& random = engine::Random::Instance();
    const engine::Node* chosen = nullptr;
    int valid = 0;
    for (size_t i = 0; i < showItem->ChildCount(); ++i) {
        const engine::Node* child = showItem->Child(i);
        if (!IsValidBodyPoint(*child)) continue;
        ++valid;
        // Picks in one pass without building a list: the nth valid child replaces the choice when
        // the draw gives 0. With draws from 0 to n - 1, three valid children get a third each.
        if (random.Range(0, valid) == 0) chosen = child;
    }
    if (!chosen) return false;
    pos = chosen->Position();
    return true;
}

// Falls back step by step: a child point for the three listed items, a point in the bounds of the
// first enabled renderer, the item's position, then the root's or zero.
engine::Vec3 ObstacleView::GetRandomBodyPos() {
    if (!showItem) return go ? go->Position() : engine::Vec3{};
    engine::Vec3 pos;
    if (TryGetRandomChildBodyPos(pos)) return pos;
    for (const engine::MeshRenderer* renderer : showItem->GetComponentsInChildren<engine::MeshRenderer>(false)) {
        if (renderer->Enabled()) return RandomPointIn(WorldBounds(*renderer), engine::Random::Instance());
    }
    return showItem->Position();
}

}  // namespace combat
