#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "city/layout/ItemInfo.h"
#include "engine/math/Vec3.h"
#include "framework/bus/MsgArgs.h"
#include "framework/core/Singleton.h"

namespace engine {
class Node;
}

namespace city {

class ItemMoveProxy;
class TornadoView;
class WorldView;

// Fills the scrolling city with layout groups: two when a world's view is built, then one more
// randomly chosen group (1 to 3) every time the city has scrolled by one group spacing.
class ItemMgr : public framework::Singleton<ItemMgr> {
public:
    static constexpr int IntitItemGroupCount = 2;
    static constexpr int MAX_LEVEL = 10;
    static constexpr float THIN_PER_LEVEL = 0.08f;

    void Init();
    void Clear();
    void Update(float dt);

    void InitItems();
    void AddItems(float offsetX, int itemGroup, bool houseMove);
    // Records of a level kept for the tornado level: all at or below it, 8% fewer per level above.
    static int GetItemsCount(int itemLevel, int tornadoLevel, int count);
    void Eliminate();
    void RefreshItemState();
    void RefreshSpeed();
    void ClearData();

    // "JsonData/MainScene/World_{w}/Items_{g}/Level_{l}" and ".../BigHouse".
    static std::string LevelPath(int layoutWorld, int itemGroup, int level);
    static std::string BigHousePath(int layoutWorld, int itemGroup);
    // The layout at a path: parsed once and kept (the flow re-reads the same dozens of files
    // every few seconds). Nothing, with an error naming the path, when missing or malformed.
    const ItemInfos* LoadLayout(std::string_view path, bool optional);

    engine::Node* itemRoot = nullptr;
    WorldView* worldView = nullptr;
    TornadoView* tornadoView = nullptr;
    std::vector<ItemMoveProxy*> itemMoves;
    float speed = 0;
    float offest = 0;
    bool inTornadoGame = false;
    float curDistance = 0;

private:
    void InitMsg();
    void ClearMsg();
    // Whether floor key `level` of the current world lets its props be laid out.
    bool IsLevelLaidOut(int level) const;
    void CreateItem(const ItemInfo& info, float offsetX, int level, bool houseMove);

    void OnWorldChangeOver(const framework::MsgArgs& args);
    void OnRefreshTornadoLevel(const framework::MsgArgs& args);
    void OnMoveSpeedChange(const framework::MsgArgs& args);
    void OnRemoveItem(const framework::MsgArgs& args);
    void OnEnterTornadoGame(const framework::MsgArgs& args);
    void OnExitTornadoGame(const framework::MsgArgs& args);

    struct CachedLayout {
        bool ok = false;
        ItemInfos infos;
    };
    std::map<std::string, CachedLayout, std::less<>> layouts_;
    std::string pathScratch_;
};

}  // namespace city
