#pragma once

#include <memory>
#include <optional>

#include "camera/CameraLink.h"
#include "camera/CameraMgr.h"
#include "camera/CameraRig.h"
#include "economy/EconomyFixture.h"
#include "engine/BuiltInComponents.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "framework/data/RefWorld.h"

namespace camera::test {

// What the screens above the camera answer, as a test sets them; what it leaves unset gets the
// camera's neutral answer.
struct ScreenAnswers {
    bool tornadoGame = false;
    std::optional<bool> panelUp;
    bool dragHint = false;
    engine::Node* mainWindow = nullptr;
};

// Reads the test's answers at every question, so a change shows at once.
class FakeSurroundings final : public CameraSurroundings {
public:
    explicit FakeSurroundings(const ScreenAnswers& answers) : answers_(answers) {}

    bool IsTornadoGame() const override { return answers_.tornadoGame; }
    bool IsUpgradePanelUp() const override {
        return answers_.panelUp ? *answers_.panelUp : CameraSurroundings::IsUpgradePanelUp();
    }
    bool IsGuideDragShow() const override { return answers_.dragHint; }
    engine::Node* MainWindowNode() const override { return answers_.mainWindow; }

private:
    const ScreenAnswers& answers_;
};

inline constexpr float kFrame = 1.0f / 60.0f;
// Reference user-interface units per pixel of the quiet system's 1080 pixel wide screen.
inline constexpr float kUiPerPixel = 750.0f / 1080.0f;

// The real camera rig from the game's content over three worlds of ten floors; frames are
// stepped by hand in the order the start-up component runs them.
class CameraTest : public economy::test::EconomyTest {
protected:
    static constexpr float kWorldHeight = 7.5f;

    void SetUp() override {
        EconomyTest::SetUp();
        engine::Random::Instance().Seed(7);
        engine::RegisterBuiltInComponents();
        RegisterCameraComponents();
        StandardTables();
        framework::RefWorld row = *framework::RefWorld::GetRef(1000);
        row.CameraHeight = kWorldHeight;
        framework::RefCache<framework::RefWorld>::Instance().map.Store(1000, row);
        StartWorlds();
        rig = CreateCameraRig();
    }

    // Puts `screens` in place of the neutral answers.
    void InstallScreens() { CameraLink::Instance().Install(std::make_unique<FakeSurroundings>(screens)); }

    static CameraMgr& Mgr() { return CameraMgr::Instance(); }
    static engine::Node& Root() { return *Mgr().cameraRoot; }
    static engine::Input& In() { return engine::Input::Instance(); }

    static void Unlock(int floors) {
        for (int key = 1; key <= floors; ++key) Floor(1000, key).SetLevel(1);
    }
    static void Frame(float dt = kFrame) {
        Mgr().Update(dt);
        engine::TweenManager::Instance().Step(dt, dt);
        Mgr().LateUpdate(dt);
        engine::Input::Instance().EndFrame();
    }
    static void Run(float seconds, float dt = kFrame) {
        for (float t = 0; t < seconds - 1e-5f; t += dt) Frame(dt);
    }
    // A finger put down at `from` and moved by `step` pixels every frame for `frames` frames.
    static void Drag(engine::Vec2 from, engine::Vec2 step, int frames) {
        In().SetTouchCount(1);
        In().PointerDown(from);
        Frame();
        engine::Vec2 at = from;
        for (int i = 0; i < frames; ++i) {
            at = at + step;
            In().PointerMove(at);
            Frame();
        }
        In().PointerUp(at);
        In().SetTouchCount(0);
        Frame();
    }

    engine::Node* rig = nullptr;
    ScreenAnswers screens;
};

}  // namespace camera::test
