/*
 * Drives the scene of one world: it shows the tornado group that matches the unlocked floors and
 * feeds that tornado with pooled items. SetData binds the world and picks the group; Update then
 * runs a timer for each of the highest eligible floors and spawns an item or a house when one is
 * due. A spawned object is taken from the pool, reset, placed by the tornado's absorber and
 * finally released to it through SetRigidbody. Upgrade bursts and money use the same pool but are
 * started by direct calls.
 */
#include "city/view/WorldView.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "city/absorb/DT_Tornado.h"
#include "city/absorb/ItemEffectProxy.h"
#include "city/absorb/ItemMoveProxy.h"
#include "city/absorb/SceneItemType.h"
#include "city/layout/CityUtil.h"
#include "city/layout/ItemProxy.h"
#include "city/layout/SpawnScaleAnim.h"
#include "city/view/TornadoView.h"
#include "economy/FloorInfo.h"
#include "economy/WorldInfo.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "framework/bus/Send.h"
#include "framework/pool/ObjectPool.h"

namespace city {

using framework::Send;
using framework::SendType;

namespace {

constexpr std::string_view kGroupPrefix = "Group_LV";

// "Item_{w}_{f}" into a reused buffer: the spawner runs several times a second.
std::string_view ItemTemplateName(std::string& buffer, int w, int f) {
    buffer.assign("Item_");
    // Each number is written as a single character, so both must be 0 to 9; world 2 and floor 7
    // give "Item_2_7".
    buffer += static_cast<char>('0' + w);
    buffer += '_';
    buffer += static_cast<char>('0' + f);
    return buffer;
}

// The prop's own part: the root's, or its controller's main part.
ItemEffectProxy* OwnPart(engine::Node& prop) {
    if (auto* part = prop.GetComponent<ItemEffectProxy>()) return part;
    const auto* controller = prop.GetComponent<ItemProxy>();
    return controller ? controller->itemEffectProxy : nullptr;
}

std::string DescribeVec(engine::Vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace

WorldView::WorldView(engine::Node* model) : itemGO(model), Trans(model) {
    if (!model) return;
    tornadoParent = model->Find("Scene");
    createItemRoot = model->Find("CreateItemRoot");
    if (!tornadoParent) engine::Log::Error("WorldView: " + model->Name() + " has no child \"Scene\"");
    if (!createItemRoot) engine::Log::Error("WorldView: " + model->Name() + " has no child \"CreateItemRoot\"");
    // Reserved for the largest floor count, so the per-frame rebuild of the key list needs no new
    // memory.
    m_topFloorKeys.reserve(economy::WorldInfo::MAX_FLOOR_COUNT);
}

int WorldView::FloorKeyOffset() const { return worldInfo ? FloorKeyOffsetOf(worldInfo->worldID) : 0; }

// Offsets 0, 10 and 20 become 1, 2 and 3; without a world the offset is 0 and the index 1.
int WorldView::WorldIndex() const { return FloorKeyOffset() / 10 + 1; }

void WorldView::SetData(economy::WorldInfo* info) {
    worldInfo = info;
    if (!itemGO) return;
    itemGO->SetActive(true);
    // The view is reused for later SetData calls, so the groups are collected once; a second pass
    // would list each of them twice.
    if (!tornadosCollected_ && tornadoParent) {
        for (size_t i = 0; i < tornadoParent->ChildCount(); ++i) tornados.push_back(tornadoParent->Child(i));
        tornadosCollected_ = true;
    }
    RefreshTornado();
}

// The model stays with its view rather than going back to the pool: the view is kept for its
// world and reused, and a pooled model could meanwhile be handed to another world's view, so
// one city would be shown by two views at once.
void WorldView::ClearData() {
    if (itemGO) itemGO->SetActive(false);
}

// Only the pointer is dropped, so the next RefreshTornado arms its group without taking over parts
// from an earlier one.
void WorldView::Reset() { tornadoView = nullptr; }

void WorldView::RefreshTornado() {
    const int n = worldInfo ? worldInfo->GetUnlockFloorNum() : 0;
    // Groups are matched by full name: 4 unlocked floors show "Group_LV4" and hide the others. If
    // no group matches, all are hidden and tornadoView keeps its old value.
    const std::string wanted = std::string(kGroupPrefix) + std::to_string(n);
    for (engine::Node* group : tornados) {
        const bool active = group->Name() == wanted;
        group->SetActive(active);
        if (!active) continue;
        int groupLevel = 0;
        const std::string& name = group->Name();
        // Reads the number after the prefix, so "Group_LV4" gives level 4.
        std::from_chars(name.data() + kGroupPrefix.size(), name.data() + name.size(), groupLevel);
        TornadoView* next = group->GetOrAddComponent<TornadoView>();
        // Has to come before the takeover, because it finds the absorber that will receive the old
        // parts.
        next->SetData(groupLevel);
        // Emptying the old absorber's list would leave its parts hanging where they are, under a
        // hidden group or in a funnel nothing moves any more: they fly on into the new tornado.
        if (tornadoView && tornadoView != next) next->TakeOver(*tornadoView);
        tornadoView = next;
    }
    // Sent after the switch, so that handlers find the new tornado in place.
    Send::SendMsg(SendType::RefreshTornadoLevel);
    Send::SendMsg(SendType::RefreshMoveSpeed);
}

void WorldView::Update(float /*boost*/, float dt) {
    if (!itemGO || !itemGO->ActiveInHierarchy() || !tornadoView || !worldInfo) return;
    const std::vector<int>& keys = GetTopFloorKeys();
    const int offset = FloorKeyOffset();
    for (const auto& [key, floor] : worldInfo->floorDic) {
        // Floors outside the chosen few are skipped before their timer advances, so a floor that
        // drops out keeps its elapsed time for when it returns.
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        // A floor seen for the first time gets a timer starting at 0.
        float& timer = m_floorTimers[key];
        timer += dt;
        if (timer < GetFloorSpawnInterval(floor->Level())) continue;
        // Set to 0 rather than reduced by the interval, so a long frame yields one spawn per floor
        // and not a burst of late ones.
        timer = 0;
        const int f = key - offset;
        // Floor 10 has no item of its own, since AddItem reduces 10 to 0 and refuses it. Its turn
        // brings a house once the counter has reached 10; the counter rises with each AddItem
        // call, whether or not an item appeared.
        if (f == 10 && addItemCount >= HOUSE_DUE_COUNT) {
            AddHouse();
        } else {
            AddItem(f);
            addItemCount += 1;
        }
    }
}

const std::vector<int>& WorldView::GetTopFloorKeys() {
    m_topFloorKeys.clear();
    if (!worldInfo) return m_topFloorKeys;
    const int offset = FloorKeyOffset();
    for (const auto& [key, floor] : worldInfo->floorDic) {
        const int f = key - offset;
        // Only floors that have a level, are not banned and fall within this theme's ten keys may
        // spawn; with offset 10 those are keys 11 to 20.
        if (floor->Level() > 0 && floor->LiftBan() && f >= 1 && f <= 10) m_topFloorKeys.push_back(key);
    }
    // Highest keys first, so the cut below keeps the top floors: 11 to 15 leaves 15, 14 and 13.
    std::sort(m_topFloorKeys.begin(), m_topFloorKeys.end(), std::greater<>());
    if (m_topFloorKeys.size() > MAX_SPAWN_FLOORS) m_topFloorKeys.resize(MAX_SPAWN_FLOORS);
    return m_topFloorKeys;
}

// Each level takes 0.148 seconds off: level 10 waits 2.52 seconds, and from level 25 on the wait
// stays at 0.3.
float WorldView::GetFloorSpawnInterval(int level) { return std::max(4.0f - 0.148f * static_cast<float>(level), 0.3f); }

// Floors 1, 2, 3, 4 map to routes 0, 1, 2, 0. The added 3 keeps the result in 0 to 2 for ids below
// 1 as well: id 0 gives 2.
int WorldView::GetRouteIndex(int floorID) { return ((floorID - 1) % 3 + 3) % 3; }

float WorldView::GetAbsorbSpeedMul(int floorID) const {
    const economy::FloorInfo* floor = worldInfo ? worldInfo->GetFloor(floorID + FloorKeyOffset()) : nullptr;
    // Three percent per floor level, so level 10 gives 1.3; an unknown floor gives the neutral 1.
    return floor ? 1 + 0.03f * static_cast<float>(floor->Level()) : 1.0f;
}

// Whole-number division: tornado levels 4 to 7 add one item, 8 to 11 add two.
int WorldView::GetBonusItemCount() const { return tornadoView ? tornadoView->level / 4 : 0; }

bool WorldView::FloorMaySpawn(int f) const {
    if (f == 0) return false;
    const economy::FloorInfo* floor = worldInfo ? worldInfo->GetFloor(f + FloorKeyOffset()) : nullptr;
    // A floor without a record is allowed; only a known floor can be refused for its ban.
    return !floor || floor->LiftBan();
}

engine::Node* WorldView::SpawnFloorItem(int f) {
    engine::Node* item =
        framework::ObjectPool::Instance().Get(kItemFolder, ItemTemplateName(nameBuffer_, WorldIndex(), f), createItemRoot, false);
    if (!item) return nullptr;
    // Pooled items may still carry state from their last flight, so they are reset before being
    // placed.
    InitSpawnItem(item);
    item->SetParent(createItemRoot, true);
    // Without an absorber there is no route point, and the item stays where the pool and the
    // parenting left it.
    if (tornadoView && tornadoView->dT_Tornado) {
        item->SetPosition(tornadoView->dT_Tornado->GetRouteCoordinate(GetRouteIndex(f), MAX_ROUTES));
    }
    return item;
}

void WorldView::AddItem(int floorID) {
    // Accepts a plain floor number or a full key: 13 and 3 both mean floor 3.
    const int f = floorID % 10;
    if (!FloorMaySpawn(f)) return;
    const float speedMul = GetAbsorbSpeedMul(f);
    engine::Node* item = SpawnFloorItem(f);
    if (!item) return;
    const bool debug = NameHas(item->Name(), DEBUG_ITEM_NAME);
    if (debug) LogSpawnDebug(item, "AfterInit");
    // Must come before the release below: captured parts move under the tornado, where the walk
    // over the item's children would no longer find them.
    PlayItemSpawnScale(item);
    if (debug) LogSpawnDebug(item, "AfterScaleAnim");
    SetSpawnItemRigidbody(item, speedMul);
    if (debug) LogSpawnDebug(item, "AfterSetRigidbody");
}

void WorldView::OnUpgradeBurst(int floorID) {
    if (!tornadoView) return;
    const int f = floorID % 10;
    if (!FloorMaySpawn(f)) return;
    const float speedMul = GetAbsorbSpeedMul(f);
    // A level 8 tornado gets 3 + 2 = 5 items. They skip the growing animation of AddItem and are
    // released at full size at once.
    const int count = BURST_BASE_COUNT + GetBonusItemCount();
    for (int i = 0; i < count; ++i) {
        if (engine::Node* item = SpawnFloorItem(f)) SetSpawnItemRigidbody(item, speedMul);
    }
}

void WorldView::AddHouse() {
    // Cleared before the pool is asked, so a failed request also waits for ten more item calls.
    addItemCount = 0;
    const int number = houseList[static_cast<size_t>(engine::Random::Instance().Range(0, static_cast<int>(houseList.size())))];
    engine::Node* house = framework::ObjectPool::Instance().Get(kItemFolder, "House_" + std::to_string(number), createItemRoot, false);
    if (!house) return;
    InitSpawnItem(house);
    house->SetParent(createItemRoot, true);
    if (tornadoView && tornadoView->dT_Tornado) house->SetPosition(tornadoView->dT_Tornado->GetCoordinate());
    // Just the house's own part is released, and its absorbSpeedMul is left as it is, unlike for
    // floor items.
    if (ItemEffectProxy* part = OwnPart(*house)) part->SetRigidbody(true);
}

void WorldView::AddItemMoney(int count) {
    engine::Random& random = engine::Random::Instance();
    for (int i = 0; i < count; ++i) {
        engine::Node* money = framework::ObjectPool::Instance().Get(kItemFolder, "PR_money", createItemRoot, false);
        // An empty answer from the pool ends the whole batch, not just this piece.
        if (!money) return;
        money->SetParent(createItemRoot, true);
        money->SetPosition(PreCameraPos());
        const float x = static_cast<float>(random.Range(0, 360));
        const float y = static_cast<float>(random.Range(0, 360));
        const float z = static_cast<float>(random.Range(0, 360));
        money->SetEulerAngles({x, y, z});
        if (ItemEffectProxy* part = OwnPart(*money)) part->SetRigidbody(true);
    }
}

engine::Vec3 WorldView::PreCameraPos() const {
    engine::Random& random = engine::Random::Instance();
    const int a = random.Range(-5, 15);
    const int b = random.Range(-10, 25);
    const int c = random.Range(-20, 20);
    engine::Vec3 camera;
    // With no main camera the offsets count from the world origin.
    if (!MainCameraPosition(camera)) camera = {};
    // The upper bounds are excluded, so the point lies 4 to 7.8 along x, -1 to 2.4 along y and -2
    // to 1.9 along z from the camera.
    return camera + engine::Vec3{0.2f * static_cast<float>(a) + 5, 0.1f * static_cast<float>(b), 0.1f * static_cast<float>(c)};
}

void WorldView::PlayItemSpawnScale(engine::Node* itemTrans) {
    if (!itemTrans) return;
    // A tween still running on the reused root would overwrite the scale set next.
    engine::tween::KillTweensOf(itemTrans);
    itemTrans->SetLocalScale(1.0f);
    // Collected first: adding the animation component while walking the components would move them.
    renderScratch_.clear();
    ForEachInChildren<engine::MeshRenderer>(*itemTrans, [this](engine::MeshRenderer& renderer) {
        renderScratch_.push_back(&renderer);
    });
    for (engine::MeshRenderer* renderer : renderScratch_) {
        engine::Node& part = renderer->node();
        auto* anim = part.GetComponent<SpawnScaleAnim>();
        if (anim) {
            anim->Stop();  // a spawn cut short ends at full size, never at a partial one
        } else {
            anim = part.AddComponent<SpawnScaleAnim>();
        }
        // Read after Stop, so the target is the part's full size and not a value from the middle
        // of an earlier growth.
        const engine::Vec3 target = part.LocalScale();
        engine::tween::KillTweensOf(&part);
        anim->Play(target, ITEM_SPAWN_SCALE_TIME);
    }
}

void WorldView::InitSpawnItem(engine::Node* item) {
    if (auto* controller = item->GetComponent<ItemProxy>()) controller->SetData();
    if (auto* move = item->GetComponent<ItemMoveProxy>()) {
        // Cleared flags keep a reused item from starting out in the movement state of its last
        // use.
        move->rigidOn = false;
        move->preOn = false;
        move->isMove = false;
    }
}

void WorldView::SetSpawnItemRigidbody(engine::Node* item, float speedMul) {
    // A part on the root stands for the whole item, so its children are released one by one only
    // when the root has none.
    if (auto* part = item->GetComponent<ItemEffectProxy>()) {
        part->absorbSpeedMul = speedMul;
        part->SetRigidbody(true);
        return;
    }
    // Collected first: a captured part moves under the tornado, which would upset the walk.
    partScratch_.clear();
    ForEachInChildren<ItemEffectProxy>(*item, [this](ItemEffectProxy& part) { partScratch_.push_back(&part); });
    for (ItemEffectProxy* part : partScratch_) {
        // Set before the release, so the part already has its floor's speed when the absorber gets
        // it.
        part->absorbSpeedMul = speedMul;
        part->SetRigidbody(true);
    }
}

void WorldView::LogSpawnDebug(engine::Node* item, std::string_view step) const {
    std::string slice = "slice=null";
    for (size_t i = 0; i < item->ChildCount(); ++i) {
        const engine::Node* child = item->Child(i);
        // Only the first child on the slice layer is described; without one the log says
        // "slice=null".
        if (child->Layer() != kSliceLayer) continue;
        slice = "slice=" + child->Name() + ", active=" + (child->ActiveSelf() ? "True" : "False") +
                ", parent=" + (child->Parent() ? child->Parent()->Name() : std::string("null")) +
                ", localScale=" + DescribeVec(child->LocalScale()) + ", lossyScale=" + DescribeVec(child->LossyScale());
        break;
    }
    engine::Log::Info("[ItemSpawnDebug] " + std::string(step) + ", item=" + item->Name() +
                      ", rootScale=" + DescribeVec(item->LocalScale()) +
                      ", rootParent=" + (item->Parent() ? item->Parent()->Name() : std::string("null")) + ", " + slice);
}

}  // namespace city
