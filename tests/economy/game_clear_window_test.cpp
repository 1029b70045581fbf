#include <gtest/gtest.h>

#include <filesystem>

#include "EconomyFixture.h"
#include "economy/GameClearWindow.h"
#include "engine/BuiltInComponents.h"
#include "engine/resources/Resources.h"
#include "engine/math/Rect.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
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

// The panel's pieces are placed apart: the header on top, the star above the text it would
// otherwise hide, the button inside the panel's bottom edge.
TEST_F(GameClearWindowTest, ItsPiecesStandApartInsideThePanel) {
    engine::Resources::Instance().SetRoot(kGameAssets);
    engine::RegisterBuiltInComponents();
    framework::LangProxy::RegisterType();
    framework::RegisterWindowComponents();
    StandardTables();
    StartWorlds();
    framework::WindowMgr::Instance().OpenWindow<GameClearWindow>();
    GameClearWindow* window = GameClearWindow::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(log->Contains(engine::LogLevel::Warning, "unknown field")) << "every field of the layout is read";
    const auto rectOf = [window](const char* path) {
        const engine::Node* found = window->node().Find(path);
        const auto* rect = found ? found->GetComponent<engine::ui::RectTransform>() : nullptr;
        return rect ? rect->RectInParent() : engine::Rect{};
    };
    const engine::Rect panel = rectOf("Root/BG");
    const engine::Rect header = rectOf("Root/BG/imgHeader");
    const engine::Rect icon = rectOf("Root/BG/imgIcon");
    const engine::Rect desc = rectOf("Root/BG/txtDesc");
    const engine::Rect button = rectOf("Root/BG/btnHire");
    EXPECT_LE(header.YMax(), panel.height);
    EXPECT_LE(icon.YMax(), header.YMin());
    EXPECT_LE(desc.YMax(), icon.YMin());
    EXPECT_LE(button.YMax(), desc.YMin());
    EXPECT_GE(button.YMin(), 0.0f);
}

}  // namespace
}  // namespace economy::test
