/*
 * Provides the base for tests that write their own data tables, together with a recorder for bus
 * messages. The Add functions store rows in the shared RefCache maps, StandardTables fills a usual
 * set in one call, and StartWorlds brings up the managers. World and Floor then reach into the
 * running state. MsgRecorder works on its own: Listen subscribes it, On appends to its log, and
 * the queries read that log.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/UpgradeMgr.h"
#include "economy/WorldMgr.h"
#include "engine/Log.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenManager.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/data/RefFloor.h"
#include "framework/data/RefProduct.h"
#include "framework/data/RefRecord.h"
#include "framework/data/RefUpgrade.h"
#include "framework/data/RefWorld.h"
#include "support/FreshEngineTest.h"

namespace economy::test {

// Every message of the listed types, in the order sent, with its int and bool payloads.
struct MsgRecorder {
    struct Seen {
        framework::SendType type;
        std::vector<double> numbers;  // ints, doubles and bools, as numbers
    };

    void Listen(std::initializer_list<framework::SendType> types) {
        for (framework::SendType type : types) framework::Send::RegisterMsg(type, framework::Handler(this, &MsgRecorder::On));
    }
    // Keeps int, double and bool values and skips other types without leaving a gap. A summon sent
    // as (5, 1, 20.0f) is stored as {5, 1}, so a position in numbers can differ from the position
    // in the message.
    void On(const framework::MsgArgs& args) {
        Seen seen{args.Type(), {}};
        for (size_t i = 0; i < args.Count(); ++i) {
            const framework::MsgValue* value = args.At(i);
            if (const int* v = value->Get<int32_t>()) seen.numbers.push_back(*v);
            if (const double* v = value->Get<double>()) seen.numbers.push_back(*v);
            if (const bool* v = value->Get<bool>()) seen.numbers.push_back(*v ? 1 : 0);
        }
        log.push_back(seen);
    }
    std::vector<framework::SendType> Types() const {
        std::vector<framework::SendType> types;
        for (const Seen& seen : log) types.push_back(seen.type);
        return types;
    }
    // Counts over the whole log, which is never cleared here, so the result covers the time since
    // Listen.
    size_t Count(framework::SendType type) const {
        size_t n = 0;
        for (const Seen& seen : log) n += seen.type == type ? 1 : 0;
        return n;
    }
    // Searches from the newest entry back and gives nullptr when the type has not been seen. The
    // pointer leads into log, and a later message can move the entries, so use it before sending
    // more.
    const Seen* Last(framework::SendType type) const {
        for (auto it = log.rbegin(); it != log.rend(); ++it) {
            if (it->type == type) return &*it;
        }
        return nullptr;
    }

    std::vector<Seen> log;
};

// Tables written row by row, so every figure of a test is visible in the test.
class EconomyTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        // Capturing after the base set-up gives each test a sink of its own, in which it can look
        // for the messages it expects.
        log = engine::Log::Instance().Capture();
    }

    // The row is stored under floorID, while index is the floor's position inside its world.
    static void AddFloor(int floorID, int theme, int grindRate, int index) {
        framework::RefFloor row;
        row.FloorID = floorID;
        row.WorldID = theme;
        row.GrindRate = grindRate;
        row.Index = index;
        row.Desc = "Floor " + std::to_string(floorID);
        framework::RefCache<framework::RefFloor>::Instance().map.Store(floorID, row);
    }
    static void AddProduct(int lv, float speed) {
        framework::RefProduct row;
        row.Lv = lv;
        row.Speed = speed;
        framework::RefCache<framework::RefProduct>::Instance().map.Store(lv, row);
    }
    static void AddWorld(int worldID) {
        framework::RefWorld row;
        row.WorldID = worldID;
        row.WorldName = "World " + std::to_string(worldID);
        // Cycles through three prefabs: 1000 gives World_1, 1002 gives World_3 and 1003 gives
        // World_1 again. IDs are expected to start at 1000, since a lower one could make the
        // remainder negative.
        row.Prefab = "World_" + std::to_string((worldID - 1000) % 3 + 1);
        framework::RefCache<framework::RefWorld>::Instance().map.Store(worldID, row);
    }
    static void AddUpgrade(int index, int worldID, UpgradeType type, ProfitType profitType, int baseCost, float profit,
                           int max, float grindRate) {
        framework::RefUpgrade row;
        row.Index = index;
        row.WorldID = worldID;
        row.UpgradeType = type;
        row.ProfitType = profitType;
        row.BaseCost = baseCost;
        row.Profit = profit;
        row.Max = max;
        row.GrindRate = grindRate;
        framework::RefCache<framework::RefUpgrade>::Instance().map.Store(index, row);
    }

    // Three themes of ten floors (keys 1-30, every grind rate g), speed 1 at every level, and
    // worlds 1000 up to lastWorld.
    static void StandardTables(int grindRate = 1, int lastWorld = 1002) {
        for (int theme = 0; theme < 3; ++theme) {
            // Theme 1 at position 2 becomes key 12 in world 1001 with index 2. Positions start
            // again at 1 in each theme, keys do not.
            for (int position = 1; position <= 10; ++position) AddFloor(theme * 10 + position, 1000 + theme, grindRate, position);
        }
        for (int lv = 1; lv <= 25; ++lv) AddProduct(lv, 1.0f);
        // A lastWorld above 1002 adds worlds but no floors with their IDs, because the themes stop
        // at three.
        for (int world = 1000; world <= lastWorld; ++world) AddWorld(world);
    }

    // UpgradeMgr goes first, so it is already up when WorldMgr starts.
    static WorldMgr& StartWorlds() {
        UpgradeMgr::Instance().Init();
        WorldMgr::Instance().Init();
        return WorldMgr::Instance();
    }
    // Dereferences the lookup directly, so the ID must belong to a world that exists.
    static WorldInfo& World(int id) { return *WorldMgr::Instance().GetWorldInfoFromID(id); }
    // Takes the floor's table key and not its position: the first floor of world 1001 is 11. It
    // has to exist in that world.
    static FloorInfo& Floor(int world, int floorKey) { return *World(world).GetFloor(floorKey); }
    static engine::QuietAnalytics& Analytics() { return engine::Services::Instance().QuietAnalyticsService(); }
    static void StepTweens(float seconds) { engine::TweenManager::Instance().Step(seconds, seconds); }

    std::shared_ptr<engine::MemoryLogSink> log;
};

}  // namespace economy::test
