/*
 * Keeps the scrolling city filled with props read from layout files. Init must run before
 * InitItems, because it fetches the group spacing by which InitItems places its groups; Update
 * then adds up the scrolled distance and calls AddItems when it reaches that spacing. AddItems
 * picks the layouts that suit the tornado's level, CreateItem takes the props from the pool, and
 * itemMoves tracks their movers. Messages drive the rest: a world change rebuilds the city, a
 * level change refreshes the movers, and the tornado game pauses spawning.
 */
#include "city/layout/ItemMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "city/absorb/ItemMoveMgr.h"
#include "city/absorb/ItemMoveProxy.h"
#include "city/layout/CityUtil.h"
#include "city/view/TornadoView.h"
#include "city/view/WorldView.h"
#include "city/view/WorldViewMgr.h"
#include "economy/FloorInfo.h"
#include "economy/WorldInfo.h"
#include "economy/WorldMgr.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "framework/bus/Send.h"
#include "framework/pool/ObjectPool.h"

namespace city {

using framework::Handler;
using framework::Send;
using framework::SendType;

void ItemMgr::Init() {
    offest = ItemMoveMgr::Instance().Offest;
    InitMsg();
}

void ItemMgr::Clear() { ClearMsg(); }

void ItemMgr::InitMsg() {
    Send::RegisterMsg(SendType::WorldChangeOver, Handler(this, &ItemMgr::OnWorldChangeOver));
    Send::RegisterMsg(SendType::RefreshTornadoLevel, Handler(this, &ItemMgr::OnRefreshTornadoLevel));
    Send::RegisterMsg(SendType::MoveSpeedChange, Handler(this, &ItemMgr::OnMoveSpeedChange));
    Send::RegisterMsg(SendType::RemoveItem, Handler(this, &ItemMgr::OnRemoveItem));
    Send::RegisterMsg(SendType::EnterTornadoGame, Handler(this, &ItemMgr::OnEnterTornadoGame));
    Send::RegisterMsg(SendType::ExitTornadoGame, Handler(this, &ItemMgr::OnExitTornadoGame));
}

// Must mirror InitMsg pair for pair, or a handler stays registered after Clear.
void ItemMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::WorldChangeOver, Handler(this, &ItemMgr::OnWorldChangeOver));
    Send::UnregisterMsg(SendType::RefreshTornadoLevel, Handler(this, &ItemMgr::OnRefreshTornadoLevel));
    Send::UnregisterMsg(SendType::MoveSpeedChange, Handler(this, &ItemMgr::OnMoveSpeedChange));
    Send::UnregisterMsg(SendType::RemoveItem, Handler(this, &ItemMgr::OnRemoveItem));
    Send::UnregisterMsg(SendType::EnterTornadoGame, Handler(this, &ItemMgr::OnEnterTornadoGame));
    Send::UnregisterMsg(SendType::ExitTornadoGame, Handler(this, &ItemMgr::OnExitTornadoGame));
}

void ItemMgr::Update(float dt) {
    if (inTornadoGame) return;
    const float step = dt * speed;
    curDistance += step;
    // Without the test for a positive spacing, an offest of 0 would add a group on every update.
    if (offest > 0 && curDistance >= offest) {
        // The upper bound of Range is left out, so groups 1 to 3 come up. The group is placed one
        // step short of the spacing: with offest 100 and a step of 2 it lands at x = 98.
        AddItems(offest - step, engine::Random::Instance().Range(1, 4), true);
    }
}

void ItemMgr::InitItems() {
    worldView = WorldViewMgr::Instance().currentWorldView;
    itemRoot = worldView ? worldView->createItemRoot : nullptr;
    tornadoView = worldView ? worldView->tornadoView : nullptr;
    // Group 0 lies at x = 0 and group 1 one spacing further on. AddItems leaves curDistance at 0,
    // so Update adds its first group after a full spacing.
    for (int g = 0; g < IntitItemGroupCount; ++g) AddItems(offest * static_cast<float>(g), g, false);
    Eliminate();
}

namespace {

void AppendInt(std::string& out, int value) {
    char digits[16];
    // to_chars writes no terminator, hence the append by range. A 32-bit int needs at most 11
    // characters with its sign, so the buffer suffices and the error code can be ignored.
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// Into a reused buffer: the scroll spawner looks up a dozen layouts every group spacing.
void BuildLayoutPath(std::string& out, int layoutWorld, int itemGroup, int level) {
    out.assign("JsonData/MainScene/World_");
    AppendInt(out, layoutWorld);
    out.append("/Items_");
    AppendInt(out, itemGroup);
    // Level 0 selects the house layout, which works because the numbered levels start at 1. World
    // 1000, group 2 and level 5 end in World_1000/Items_2/Level_5; with level 0 the path ends in
    // Items_2/BigHouse.
    if (level > 0) {
        out.append("/Level_");
        AppendInt(out, level);
    } else {
        out.append("/BigHouse");
    }
}

}  // namespace

std::string ItemMgr::LevelPath(int layoutWorld, int itemGroup, int level) {
    std::string path;
    BuildLayoutPath(path, layoutWorld, itemGroup, level);
    return path;
}

std::string ItemMgr::BigHousePath(int layoutWorld, int itemGroup) {
    std::string path;
    BuildLayoutPath(path, layoutWorld, itemGroup, 0);
    return path;
}

const ItemInfos* ItemMgr::LoadLayout(std::string_view path, bool optional) {
    // The map's transparent comparator finds a string_view without building a string, so a cache
    // hit allocates nothing. A remembered failure also ends here.
    if (const auto it = layouts_.find(path); it != layouts_.end()) return it->second.ok ? &it->second.infos : nullptr;
    // The entry goes in before loading, with ok still false, so each early return below leaves a
    // remembered failure: the file is not tried again and its error is logged once. A std::map
    // does not move its elements, so pointers handed out earlier survive this insertion.
    CachedLayout& entry = layouts_[std::string(path)];
    engine::Resources& resources = engine::Resources::Instance();
    // An absent optional layout is a normal case, such as a group without houses, and is
    // remembered without an error.
    if (optional && !resources.Exists(path)) return nullptr;
    const auto text = resources.LoadText(path);
    if (!text) {
        engine::Log::Error("ItemMgr: no layout " + std::string(path) + "; nothing is laid out for it");
        return nullptr;
    }
    std::string problem;
    auto parsed = ItemInfos::Parse(*text, &problem);
    if (!parsed) {
        engine::Log::Error("ItemMgr: layout " + std::string(path) + " is malformed (" + problem +
                           "); nothing is laid out for it");
        return nullptr;
    }
    if (parsed->list.empty()) engine::Log::Warning("ItemMgr: layout " + std::string(path) + " is empty");
    entry.ok = true;
    entry.infos = std::move(*parsed);
    return &entry.infos;
}

// Without a current world or a matching floor the level counts as laid out; only an existing floor
// whose LiftBan() is false holds its props back.
bool ItemMgr::IsLevelLaidOut(int level) const {
    const economy::FloorInfo* floor = nullptr;
    if (const economy::WorldInfo* world = economy::CurrentWorld()) floor = world->GetFloor(level + FloorKeyOffsetOf(world->worldID));
    return !floor || floor->LiftBan();
}

void ItemMgr::AddItems(float offsetX, int itemGroup, bool houseMove) {
    curDistance = 0;
    // Props returned to the pool (taken in, or scrolled away) are no longer this manager's.
    std::erase_if(itemMoves, [](const ItemMoveProxy* p) { return !p->node().ActiveInHierarchy(); });
    const int layoutWorld = economy::WorldMgr::Exists() ? economy::WorldMgr::Instance().GetCurWorldID()
                                                        : economy::WorldInfo::FIRST_WORLD_ID;
    const TornadoView* tornado = worldView ? worldView->tornadoView : nullptr;
    const int tornadoLevel = tornado ? tornado->level : 1;
    // Levels more than four below the tornado are left out: at tornado level 7 the loop runs from
    // 3 to 10.
    const int firstLevel = std::max(tornadoLevel - 4, 1);
    for (int level = firstLevel; level <= MAX_LEVEL; ++level) {
        if (!IsLevelLaidOut(level)) continue;
        BuildLayoutPath(pathScratch_, layoutWorld, itemGroup, level);
        const ItemInfos* infos = LoadLayout(pathScratch_, false);
        if (!infos) continue;
        const int n = GetItemsCount(level, tornadoLevel, static_cast<int>(infos->list.size()));
        // Thinning takes the first n records and drops the tail, so the order in the file decides
        // which props survive.
        for (int i = 0; i < n; ++i) CreateItem(infos->list[static_cast<size_t>(i)], offsetX, level, false);
    }
    BuildLayoutPath(pathScratch_, layoutWorld, itemGroup, 0);
    if (const ItemInfos* houses = LoadLayout(pathScratch_, true)) {
        // Houses bypass the floor check and the thinning, and are created as MAX_LEVEL whatever
        // the tornado's level.
        for (const ItemInfo& info : houses->list) CreateItem(info, offsetX, MAX_LEVEL, houseMove);
    }
    RefreshItemState();
}

void ItemMgr::CreateItem(const ItemInfo& info, float offsetX, int level, bool houseMove) {
    engine::Node* item = framework::ObjectPool::Instance().Get(kItemFolder, info.name, itemRoot, false);
    if (!item) return;  // the pool has logged the missing template
    item->SetParent(itemRoot, true);
    item->SetPosition(info.pos + engine::Vec3{offsetX, 0, 0});
    item->SetEulerAngles(info.eulerAngles);
    auto* move = item->GetOrAddComponent<ItemMoveProxy>();
    // The pool can hand back a node whose mover is still listed; a second entry would have it
    // refreshed and cleared twice.
    if (std::find(itemMoves.begin(), itemMoves.end(), move) == itemMoves.end()) itemMoves.push_back(move);
    move->SetData(level, houseMove);
}

// Takes 8% of the full count off per level of difference and rounds down: item level 8 at tornado
// level 5 with 40 records gives 0.76 * 40 = 30.4, so 30. From 13 levels apart the factor is
// negative, which the clamp turns into 0.
int ItemMgr::GetItemsCount(int itemLevel, int tornadoLevel, int count) {
    if (tornadoLevel >= itemLevel) return count;
    const float kept = (1.0f - THIN_PER_LEVEL * static_cast<float>(itemLevel - tornadoLevel)) * static_cast<float>(count);
    return std::clamp(static_cast<int>(kept), 0, count);
}

void ItemMgr::Eliminate() {
    // Walks from the back, so erasing entry i shifts only entries that have been handled already.
    for (size_t i = itemMoves.size(); i-- > 0;) {
        ItemMoveProxy* move = itemMoves[i];
        if (!move->CanRigidOn()) continue;
        move->ClearData();
        itemMoves.erase(itemMoves.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ItemMgr::RefreshItemState() {
    if (itemMoves.empty()) return;
    tornadoView = worldView ? worldView->tornadoView : nullptr;
    if (!tornadoView) return;
    // A prop no longer scrolling went back to the pool and may since serve as a floor item next
    // to the tornado; re-arming it would make the layout flow seize it a second time.
    std::erase_if(itemMoves, [](const ItemMoveProxy* p) { return !p->isMove; });
    for (ItemMoveProxy* move : itemMoves) move->RefreshState(tornadoView);
}

void ItemMgr::RefreshSpeed() {
    speed = ItemMoveMgr::Instance().MoveSpeed;
    for (ItemMoveProxy* move : itemMoves) move->moveSpeed = speed;
}

void ItemMgr::ClearData() {
    for (ItemMoveProxy* move : itemMoves) move->ClearData();
    itemMoves.clear();
}

void ItemMgr::OnWorldChangeOver(const framework::MsgArgs&) {
    // The old props must go first: InitItems replaces itemRoot and fills itemMoves again, and
    // clearing afterwards would take the new props away.
    ClearData();
    InitItems();
}

void ItemMgr::OnRefreshTornadoLevel(const framework::MsgArgs&) {
    // The movers are refreshed against the tornado before Eliminate asks them CanRigidOn.
    RefreshItemState();
    Eliminate();
}

void ItemMgr::OnMoveSpeedChange(const framework::MsgArgs&) { RefreshSpeed(); }

void ItemMgr::OnRemoveItem(const framework::MsgArgs& args) {
    ItemMoveProxy* move = args.Object<ItemMoveProxy>(0);
    // Only the tracking ends here; the prop itself is not touched, and a mover that is not listed
    // changes nothing.
    std::erase(itemMoves, move);
}

void ItemMgr::OnEnterTornadoGame(const framework::MsgArgs&) {
    inTornadoGame = true;
    // Distance gathered before the game is dropped, so a full spacing must scroll by after the
    // exit before the next group is added.
    curDistance = 0;
}

void ItemMgr::OnExitTornadoGame(const framework::MsgArgs&) { inTornadoGame = false; }

}  // namespace city
