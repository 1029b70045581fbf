/*
 * Lets fight tests run without the real city: CombatTest registers the components, fills the
 * tables and installs a FakeCity through CityLink. The test and the FakeCity share one State, so a
 * change a test makes through `city` is what the fight reads on its next call. SetUp comes first
 * and builds on the economy's; StartCity then adds the worlds and bought floors for tests that
 * need them, and Frame moves the scene on.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "city/CityComponents.h"
#include "combat/CityLink.h"
#include "combat/CombatRegistration.h"
#include "economy/EconomyFixture.h"
#include "engine/BuiltInComponents.h"
#include "engine/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "framework/data/RefBoss.h"
#include "framework/data/RefWindTrail.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/save/LocalSave.h"

namespace combat::test {

// The city as the fight sees it, held by the test: a world root, and a city tornado standing at
// the origin when `tornado` is set.
class FakeCity final : public CityScene {
public:
    struct State {
        // Not owned: SetUp points it at a node of the active scene.
        engine::Node* root = nullptr;
        std::optional<TornadoBody> tornado;
        std::optional<int> level;
        float moveSpeed = 0;
        engine::Vec3 meteoritePos{0, 30, 0};
        bool miniGame = false;
    };

    explicit FakeCity(std::shared_ptr<State> state) : state_(std::move(state)) {}

    engine::Node* WorldRoot() const override { return state_->root; }
    std::optional<TornadoBody> CityTornado() const override { return state_->tornado; }
    std::optional<int> CityTornadoLevel() const override { return state_->level; }
    float ItemMoveSpeed() const override { return state_->moveSpeed; }
    engine::Vec3 MeteoritePos() const override { return state_->meteoritePos; }
    bool MiniGameRunning() const override { return state_->miniGame; }
    // Finds no tornado in any node, and the next method offers no place for an ad tornado,
    // whatever the floors.
    std::optional<TornadoBody> BodyIn(const engine::Node& /*node*/) const override { return std::nullopt; }
    std::optional<AdTornadoPlace> AdTornadoPlacement(int /*floors*/) const override { return std::nullopt; }

private:
    std::shared_ptr<State> state_;
};

// The economy's tables and worlds, the boss and wind-trail tables, the fight's components and a
// stand-in city, all fresh for every test.
class CombatTest : public economy::test::EconomyTest {
protected:
    // The base goes first, as the scene and tables it prepares are used from here on. A derived
    // fixture calls this before StartCity.
    void SetUp() override {
        EconomyTest::SetUp();
        engine::RegisterBuiltInComponents();
        city::RegisterCityComponents();
        RegisterCombatComponents();
        city = std::make_shared<FakeCity::State>();
        city->root = scene().CreateNode("WorldRoot");
        TornadoBody body;
        body.centralPoint = {0, 3, 0};
        body.height = 5;
        body.radius = 2;
        body.strength = 10;
        city->tornado = body;
        city->level = 1;
        // CityLink takes the FakeCity over, while the fixture keeps its own share of the State to
        // change later.
        CityLink::Instance().Install(std::make_unique<FakeCity>(city));
    }

    static engine::Scene& scene() { return engine::SceneManager::Instance().Active(); }
    static void Frame(float dt) { engine::FrameLoop(scene()).Step(dt); }

    static void AddBoss(int index, int hp) {
        framework::RefBoss row;
        row.Index = index;
        row.HP = hp;
        framework::RefCache<framework::RefBoss>::Instance().map.Store(index, row);
    }
    static void BossTable() {
        // Hit points grow with the index: boss 1 has 1000 and boss 10 has 10000.
        for (int index = 1; index <= 10; ++index) AddBoss(index, 1000 * index);
    }
    // Stores a complete row for a level and returns the one in the table, not the local copy, so a
    // test can change single fields afterwards.
    static framework::RefWindTrail& AddWindTrail(int level) {
        framework::RefWindTrail row;
        row.Level = level;
        row.TrailTime = 0.3f;
        row.MoveSpeed = 20;
        row.RecycleDelay = 0.4f;
        row.SideOffsetMin = 1;
        row.SideOffsetMax = 2;
        row.HeightOffsetMin = 1;
        row.HeightOffsetMax = 2;
        row.BezierSegmentCount = 12;
        row.DownArcOffsetMin = 0.5f;
        row.DownArcOffsetMax = 1.5f;
        row.OuterArcMul = 1;
        row.SideAngleMul = 1;
        row.ControlRate1 = 0.3f;
        row.ControlRate2 = 0.75f;
        row.DownControlMul = 0.5f;
        row.HeightControlMul = 1;
        row.StartWidth = 0.1f;
        row.PeakWidth = 0.5f;
        row.EndWidth = 0;
        row.WidthPeakTime = 0.25f;
        row.WidthEndTime = 1;
        // Store hands back a read-only reference; the cast is what lets tests edit the row in
        // place.
        return const_cast<framework::RefWindTrail&>(framework::RefCache<framework::RefWindTrail>::Instance().map.Store(level, row));
    }

    // Worlds 1000-1002 with their floors, and the current world's first `floors` floors bought.
    void StartCity(int floors) {
        // Tables come before the worlds that are built on them.
        StandardTables();
        BossTable();
        framework::CurrencyMgr::Instance().Init();
        // Bought in an earlier session: read back by the floors, as after a restart.
        for (int key = 1; key <= floors; ++key) framework::LocalSave::SetInt("World_1000Floor_" + std::to_string(key) + "Level", 1);
        // Must follow the saved levels: StartCity(2) writes World_1000Floor_1Level and
        // World_1000Floor_2Level, and floors started earlier would miss them.
        StartWorlds();
    }
    static void SetGold(double gold) { framework::CurrencyMgr::Instance().SetGold(gold); }

    std::shared_ptr<FakeCity::State> city;
};

}  // namespace combat::test
