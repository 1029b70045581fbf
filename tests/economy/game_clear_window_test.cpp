#include <gtest/gtest.h>

#include <filesystem>

#include "EconomyFixture.h"
#include "economy/GameClearWindow.h"
#include "engine/BuiltInComponents.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "framework/flow/GameStateMgr.h"
#include "framework/managers/LangProxy.h"
#include "framework/ui/WindowMgr.h"
#include "framework/ui/WindowRegistration.h"
#include "support/TestAssets.h"

namespace economy::test {
namespace {

namespace fs = std::filesystem;
using tornado::test::kGameAssets;

using GameClearWindowTest = EconomyTest;

TEST_F(GameClearWindowTest, ItsButtonClosesItAndLoadsTheFirstWorld) {
    engine::Resources::Instance().SetRoot(kGameAssets);
    engine::RegisterBuiltInComponents();
    framework::LangProxy::RegisterType();
    framework::RegisterWindowComponents();
    StandardTables();
    WorldMgr& worlds = StartWorlds();
    worlds.SetCurrentWorldID(1002);
    framework::WindowMgr& windows = framework::WindowMgr::Instance();
    windows.OpenWindow<GameClearWindow>();
    ASSERT_TRUE(windows.IsWindowOpen(GameClearWindow::kName)) << "the template loads";
    GameClearWindow* window = GameClearWindow::Instance();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->HireButton(), nullptr) << "Root/BG/btnHire exists";
    EXPECT_TRUE(window->HireButton()->Click());
    EXPECT_FALSE(windows.IsWindowOpen(GameClearWindow::kName));
    EXPECT_EQ(worlds.currentWorldID(), 1000);
    EXPECT_TRUE(worlds.isOnChange);
    EXPECT_EQ(framework::GameStateMgr::Instance().curState, framework::GameState::Loading);
    EXPECT_FALSE(log->Contains(engine::LogLevel::Error, "GameClearWindow"));
}

}  // namespace
}  // namespace economy::test
