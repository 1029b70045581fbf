/*
 * Gives a test the real main window over worlds it controls, with helpers to change those worlds,
 * let time pass and read what is on screen. The set-up prepares assets, component types and tables
 * but leaves StartWorlds to the test, which can add rows of its own first, then set floors and
 * open the main window. The helpers reach the managers through their singletons, so a floor or a
 * balance changed here is the one the windows read.
 */
#pragma once

#include <string>

#include "economy/EconomyFixture.h"
#include "economy/FloorInfo.h"
#include "economy/WorldInfo.h"
#include "engine/BuiltInComponents.h"
#include "engine/FrameLoop.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/data/RefRecord.h"
#include "framework/data/RefUnits.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/managers/LangProxy.h"
#include "framework/ui/WindowMgr.h"
#include "framework/ui/WindowRegistration.h"
#include "ui/MainWindow.h"
#include "ui/UiRegistration.h"
#include "ui/UpgradeItemView.h"
#include "ui/UpgradePanel.h"

namespace ui::test {

// The economy screens over the game's own window layouts, with worlds built from tables written
// in the test (three themes of ten floors, speed 1 at every level; see EconomyTest).
class UiScreensTest : public economy::test::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        engine::Resources::Instance().SetRoot(std::string(TORNADO_TEST_ASSET_DIR) + "/../../assets");
        engine::QuietSystemInfo& system = engine::Services::Instance().QuietSystemService();
        system.screenWidth = 750;
        system.screenHeight = 1334;
        engine::RegisterBuiltInComponents();
        framework::LangProxy::RegisterType();
        framework::RegisterWindowComponents();
        RegisterUiComponents();
        StandardTables();
        StoreUnits();
    }

    // The amount suffixes, as the game's units table has them.
    static void StoreUnits() {
        // The place in the array is both the row's id and its key in the cache: "K" is 0 and "T"
        // is 3.
        const char* parts[] = {"K", "M", "B", "T"};
        for (int i = 0; i < 4; ++i) {
            framework::RefUnits row;
            row.UnitsID = i;
            row.Part = parts[i];
            framework::RefCache<framework::RefUnits>::Instance().map.Store(i, row);
        }
    }

    static economy::WorldMgr& Worlds() { return economy::WorldMgr::Instance(); }
    static framework::CurrencyMgr& Currency() { return framework::CurrencyMgr::Instance(); }
    static framework::WindowMgr& Windows() { return framework::WindowMgr::Instance(); }

    // Null when the window could not be made, so tests assert on the result before they use the
    // other helpers.
    static MainWindow* OpenMain() {
        Windows().OpenWindow<MainWindow>();
        return MainWindow::Instance();
    }
    static void CloseMain() { Windows().CloseWindow<MainWindow>(); }

    // Null while there is no main window or it has no upgrade panel.
    static UpgradeItemView* Row(int position) {
        MainWindow* main = MainWindow::Instance();
        return main && main->GetUpgradePanel() ? main->GetUpgradePanel()->RowOf(position) : nullptr;
    }

    // A floor put straight into a state, as a save would hold it.
    static void SetFloor(int floorKey, int level, bool working = true, int prestige = 0) {
        // The state follows from the level: 0 locks the floor, anything above unlocks it. No
        // purchase is made, and the world's income is not refreshed here.
        economy::FloorInfo& floor = Floor(1000, floorKey);
        floor.SetLevel(level);
        floor.SetLiftBan(working);
        floor.SetPrestigeLv(prestige);
        floor.state = level > 0 ? economy::FloorState::Unlock : economy::FloorState::Lock;
    }

    // Whole engine frames, so scene updates, routines and tweens run.
    static void Run(float seconds, float dt = 0.05f) {
        // The slack stops rounding in the float sum from adding a frame: 1 s at 0.05 is 20 steps.
        // A part of a frame counts as a whole one, so 0.12 s runs three.
        for (float t = 0; t < seconds - 1e-4f; t += dt) engine::FrameLoop(engine::SceneManager::Instance().Active()).Step(dt);
    }

    // A missing component counts as hidden, and so does one whose parent is switched off.
    static bool Shown(const engine::Component* component) {
        return component && component->node().ActiveInHierarchy();
    }
    static bool Shown(const engine::Node* node) { return node && node->ActiveInHierarchy(); }
    // The marker tells a missing text from an empty one.
    static std::string TextOf(const engine::ui::Text* text) { return text ? text->text : std::string("<none>"); }
    static engine::Node* MainNode(std::string_view path) {
        MainWindow* main = MainWindow::Instance();
        return main ? main->node().Find(path) : nullptr;
    }
};

}  // namespace ui::test
