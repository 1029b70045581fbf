#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec3.h"

namespace engine {
class MeshRenderer;
class Node;
}
namespace economy {
class WorldInfo;
}

namespace city {

class ItemEffectProxy;
class TornadoView;

// The scene side of one world: its city model, the tornado group shown for the number of
// floors bought, and the timers that drop floor items next to the tornado.
class WorldView {
public:
    static constexpr int MAX_ROUTES = 3;
    static constexpr int MAX_SPAWN_FLOORS = 3;
    static constexpr float ITEM_SPAWN_SCALE_TIME = 0.5f;
    static constexpr std::string_view DEBUG_ITEM_NAME = "Item_1_3";
    static constexpr int HOUSE_DUE_COUNT = 10;
    static constexpr int BURST_BASE_COUNT = 3;

    explicit WorldView(engine::Node* model);

    void SetData(economy::WorldInfo* info);
    void ClearData();
    void RefreshTornado();
    void Update(float boost, float dt);
    const std::vector<int>& GetTopFloorKeys();
    static float GetFloorSpawnInterval(int level);
    static int GetRouteIndex(int floorID);
    float GetAbsorbSpeedMul(int floorID) const;
    int GetBonusItemCount() const;
    void AddItem(int floorID);
    void AddHouse();
    void OnUpgradeBurst(int floorID);
    void AddItemMoney(int count);
    engine::Vec3 PreCameraPos() const;
    void PlayItemSpawnScale(engine::Node* itemTrans);
    void InitSpawnItem(engine::Node* item);
    void SetSpawnItemRigidbody(engine::Node* item, float speedMul);
    void Reset();

    // The key offset of the world's theme: 10 × ((world ID − 1000) mod 3).
    int FloorKeyOffset() const;
    // 1..3: selects the "Item_{w}_{f}" templates.
    int WorldIndex() const;

    engine::Node* itemGO = nullptr;
    engine::Node* Trans = nullptr;
    engine::Node* tornadoParent = nullptr;
    engine::Node* createItemRoot = nullptr;
    economy::WorldInfo* worldInfo = nullptr;
    TornadoView* tornadoView = nullptr;
    std::vector<engine::Node*> tornados;
    std::map<int, float> m_floorTimers;
    float addItemCount = 0;
    std::vector<int> m_topFloorKeys;
    std::array<int, 3> houseList{3, 4, 10};

private:
    // Stops before spawning a floor's items (floor 0, or a floor still banned by its boss).
    bool FloorMaySpawn(int f) const;
    engine::Node* SpawnFloorItem(int f);
    void LogSpawnDebug(engine::Node* item, std::string_view step) const;
    bool tornadosCollected_ = false;
    std::string nameBuffer_;
    std::vector<engine::MeshRenderer*> renderScratch_;
    std::vector<ItemEffectProxy*> partScratch_;
};

}  // namespace city
