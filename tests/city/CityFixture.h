#pragma once

#include <string>

#include "city/CityComponents.h"
#include "city/absorb/DT_Tornado.h"
#include "city/absorb/ItemEffectProxy.h"
#include "city/layout/ItemProxy.h"
#include "city/view/TornadoView.h"
#include "city/view/WorldView.h"
#include "city/view/WorldViewMgr.h"
#include "economy/EconomyFixture.h"
#include "engine/BuiltInComponents.h"
#include "engine/FrameLoop.h"
#include "engine/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "framework/pool/ObjectPool.h"

namespace city::test {

inline constexpr float kFrame = 1.0f / 50.0f;

// Worlds 1000-1002 of ten floors each over the game's own city content; frames are stepped
// through the engine's frame loop.
class CityTest : public economy::test::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        engine::Random::Instance().Seed(11);
        engine::RegisterBuiltInComponents();
        RegisterCityComponents();
        StandardTables();
        StartWorlds();
        framework::ObjectPool::Instance().Init();
    }

    static engine::Scene& SceneNow() { return engine::SceneManager::Instance().Active(); }
    static engine::Node* MakeNode(const std::string& name, engine::Node* parent = nullptr) {
        return SceneNow().CreateNode(name, parent);
    }
    // Floors 1..n of world 1000 bought at `level`, working (their boss beaten).
    static void BuyFloors(int n, int level = 1) {
        for (int key = 1; key <= n; ++key) Floor(1000, key).SetLevel(level);
    }
    static void Run(float seconds, float dt = kFrame) {
        engine::FrameLoop loop(SceneNow());
        for (float t = 0; t < seconds - 1e-5f; t += dt) loop.Step(dt);
    }

    // A bare absorber "Tornado_LV3" with its spinning "RotatoTran", at `position`.
    static DT_Tornado* MakeAbsorber(engine::Vec3 position, float maxDistance = 4, float strength = 10) {
        engine::Node* group = MakeNode("Group_LV3");
        engine::Node* tornado = MakeNode("Tornado_LV3", group);
        MakeNode("RotatoTran", tornado);
        group->SetPosition(position);
        auto* absorber = tornado->AddComponent<DT_Tornado>();
        absorber->maxDistance = maxDistance;
        absorber->tornadoStrength = strength;
        absorber->doScaleTime = 0.5f;
        return absorber;
    }
};

}  // namespace city::test

namespace city::test {

// Hands the parts' capture messages to one absorber, as the world view manager does for the
// current tornado.
class AbsorberRoute {
public:
    explicit AbsorberRoute(DT_Tornado* absorber) : absorber_(absorber) {
        framework::Send::RegisterMsg(framework::SendType::TornadoAddItem, framework::Handler(this, &AbsorberRoute::Add));
        framework::Send::RegisterMsg(framework::SendType::TornadoRemoveItem, framework::Handler(this, &AbsorberRoute::Remove));
    }
    ~AbsorberRoute() {
        if (framework::Send::Exists()) framework::Send::UnregisterAllOf(this);
    }
    AbsorberRoute(const AbsorberRoute&) = delete;
    AbsorberRoute& operator=(const AbsorberRoute&) = delete;

private:
    void Add(const framework::MsgArgs& args) { absorber_->TornadoAddItem(args.Object<engine::Node>(0)); }
    void Remove(const framework::MsgArgs& args) { absorber_->TornadoRemoveItem(args.Object<engine::Node>(0)); }
    DT_Tornado* absorber_;
};

// Active nodes named `name` anywhere in the scene.
inline int CountActive(const engine::Node& at, const std::string& name) {
    if (!at.ActiveInHierarchy()) return 0;
    int n = at.Name() == name ? 1 : 0;
    for (size_t i = 0; i < at.ChildCount(); ++i) n += CountActive(*at.Child(i), name);
    return n;
}
inline int CountActive(const std::string& name) {
    const engine::Scene& scene = engine::SceneManager::Instance().Active();
    int n = 0;
    for (size_t i = 0; i < scene.RootCount(); ++i) n += CountActive(*scene.Root(i), name);
    return n;
}

}  // namespace city::test
