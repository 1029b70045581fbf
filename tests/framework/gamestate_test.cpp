#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiComponents.h"
#include "framework/flow/BattleMgr.h"
#include "framework/flow/GameStateMgr.h"
#include "framework/flow/LoadingWindow.h"
#include "framework/ui/BaseWindowWrapper.h"
#include "framework/ui/WindowMgr.h"
#include "support/FreshEngineTest.h"
#include "support/TestAssets.h"

namespace framework {
namespace {

namespace fs = std::filesystem;

using tornado::test::kGameAssets;

// A window name as a template argument, so every probe window is a type of its own.
template <size_t N>
struct WindowName {
    constexpr WindowName(const char (&name)[N]) { std::copy_n(name, N, text); }
    constexpr std::string_view View() const { return {text, N - 1}; }
    char text[N];
};

// A window that counts how often it was opened and closed.
template <WindowName Name>
class ProbeWindow : public BaseWindowWrapper<ProbeWindow<Name>> {
public:
    static constexpr std::string_view kName = Name.View();
    int opens = 0;
    int closes = 0;
    void OnPreOpen() override { ++opens; }
    void OnPreClose() override { ++closes; }
};

using MainProbe = ProbeWindow<"MainWindow">;
using TopProbe = ProbeWindow<"TopDataWindow">;

template <WindowName... Names>
void RegisterProbes() {
    (RegisterWindowType<ProbeWindow<Names>>(), ...);
}

const std::vector<std::string> kGroupWindows = {"Group0Window", "Group1Window", "Group2Window", "Group3Window",
                                                "Group4Window", "Group5Window", "Group6Window"};

// Windows are read from a scratch asset folder holding probe templates and the real loading
// screen, so every window the state switches touch exists.
class GameStateTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        log = engine::Log::Instance().Capture();
        assets = fs::temp_directory_path() /
                 ("tornado-gamestate-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "-" + std::to_string(getpid()));
        fs::remove_all(assets);
        fs::create_directories(assets / "ui");
        fs::copy_file(kGameAssets / "ui" / "Win_LoadingWindow.json", assets / "ui" / "Win_LoadingWindow.json");
        Prepare();
        for (int group = 0; group <= 6; ++group) WriteWindow(kGroupWindows[static_cast<size_t>(group)], group);
        WriteWindow("BattleWindow", 3);
        WriteWindow("TornadoWindow", 4);
    }
    void TearDown() override {
        FreshEngineTest::TearDown();
        fs::remove_all(assets);
    }

    // Points the loader at the scratch folder and makes every window class known.
    void Prepare() const {
        engine::Resources::Instance().SetRoot(assets);
        engine::ui::RegisterUiComponents();
        RegisterProbes<"MainWindow", "TopDataWindow", "BattleWindow", "TornadoWindow", "Group0Window", "Group1Window",
                       "Group2Window", "Group3Window", "Group4Window", "Group5Window", "Group6Window">();
    }

    // The template of a probe window in a group (before anything loads it).
    void WriteWindow(std::string_view name, int group) const {
        std::ofstream(assets / "ui" / ("Win_" + std::string(name) + ".json"))
            << R"({ "name": "Win_)" << name << R"(", "components": [ { "class": "WindowInfo", "group": )" << group
            << R"( }, { "class": ")" << name << R"(" } ] })";
    }

    static GameStateMgr& states() { return GameStateMgr::Instance(); }
    static WindowMgr& windows() { return WindowMgr::Instance(); }
    static bool IsOpen(std::string_view name) { return windows().IsWindowOpen(name); }
    template <class Probe>
    static Probe* Find() {
        return dynamic_cast<Probe*>(windows().FindWindow(Probe::kName));
    }

    std::shared_ptr<engine::MemoryLogSink> log;
    fs::path assets;
};

TEST_F(GameStateTest, EverySwitchClosesTheWindowsOfTheStateGroups) {
    WriteWindow("MainWindow", 7);
    WriteWindow("TopDataWindow", 8);
    for (GameState state : {GameState::None, GameState::Loading, GameState::Main, GameState::Battle,
                            GameState::TornadoGame, GameState::GameOver}) {
        for (const std::string& name : kGroupWindows) windows().OpenWindow(name);
        ASSERT_GE(windows().OpenList().size(), kGroupWindows.size());
        states().SwitchState(state);
        for (int group = 0; group <= 5; ++group) {
            EXPECT_FALSE(IsOpen(kGroupWindows[static_cast<size_t>(group)])) << GameStateName(state) << " group " << group;
        }
        EXPECT_TRUE(IsOpen("Group6Window")) << GameStateName(state);
    }
}

// The city windows may belong to state groups or to groups of their own: either way the
// mini-game shows neither of them.
TEST_F(GameStateTest, TornadoGameLeavesNeitherTheMainWindowNorTheTopBarOpen) {
    struct Groups {
        int main;
        int top;
    };
    for (const Groups groups : {Groups{2, 0}, Groups{7, 8}}) {
        SCOPED_TRACE("groups " + std::to_string(groups.main) + ", " + std::to_string(groups.top));
        engine::SingletonRegistry::ResetAll();
        Prepare();
        WriteWindow("MainWindow", groups.main);
        WriteWindow("TopDataWindow", groups.top);
        states().SwitchState(GameState::Loading);
        states().SwitchState(GameState::Main);
        ASSERT_TRUE(IsOpen("MainWindow"));
        ASSERT_TRUE(IsOpen("TopDataWindow"));
        states().SwitchState(GameState::TornadoGame);
        EXPECT_FALSE(IsOpen("MainWindow"));
        EXPECT_FALSE(IsOpen("TopDataWindow"));
        EXPECT_TRUE(IsOpen("TornadoWindow"));
    }
}

TEST_F(GameStateTest, MainOpensTheTopBarAndTheMainWindowAndStartsTheBattle) {
    WriteWindow("MainWindow", 2);
    WriteWindow("TopDataWindow", 0);
    states().SwitchState(GameState::Loading);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Wait);
    states().SwitchState(GameState::Main);
    EXPECT_EQ(windows().OpenList(), (std::vector<std::string>{"TopDataWindow", "MainWindow"}));
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
    EXPECT_EQ(states().preState, GameState::Loading);
    EXPECT_EQ(states().curState, GameState::Main);

    // A world change: the city keeps running behind the loading screen.
    states().SwitchState(GameState::Loading);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
}

TEST_F(GameStateTest, LoadingClosesTheMainWindowAndOpensTheLoadingScreen) {
    // Outside the state groups, so only Loading's own rule can close the main window.
    WriteWindow("MainWindow", 7);
    WriteWindow("TopDataWindow", 8);
    states().SwitchState(GameState::Main);
    states().SwitchState(GameState::Loading);
    EXPECT_FALSE(IsOpen("MainWindow"));
    EXPECT_TRUE(IsOpen("TopDataWindow"));
    EXPECT_TRUE(IsOpen(LoadingWindow::kName));
}

TEST_F(GameStateTest, SwitchingToTheSameStateIsReportedAndStillClosesAndReopens) {
    WriteWindow("MainWindow", 2);
    WriteWindow("TopDataWindow", 0);
    states().SwitchState(GameState::Main);
    EXPECT_FALSE(log->Contains("The Same State, Please Check Code"));
    states().SwitchState(GameState::Main);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "The Same State, Please Check Code"));
    MainProbe* main = Find<MainProbe>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->opens, 2);
    EXPECT_EQ(main->closes, 1);
    EXPECT_TRUE(main->HasOpen());
    EXPECT_EQ(Find<TopProbe>()->opens, 2);
    EXPECT_EQ(states().preState, GameState::Main);
}

TEST_F(GameStateTest, BattleOpensTheBattleWindow) {
    states().SwitchState(GameState::Battle);
    EXPECT_TRUE(IsOpen("BattleWindow"));
}

TEST_F(GameStateTest, AStateOutsideTheEnumIsReported) {
    states().SwitchState(static_cast<GameState>(9));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Undefined:9"));
    EXPECT_EQ(states().curState, static_cast<GameState>(9));
}

// Until the city's windows are built, switching to them is logged and the game goes on.
TEST_F(GameStateTest, MissingWindowsAreLoggedAndTheSwitchCompletes) {
    // The framework's own test content has none of the game's windows.
    engine::Resources::Instance().SetRoot(TORNADO_TEST_ASSET_DIR);
    states().SwitchState(GameState::Main);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "无法获得窗口MainWindow资源！"));
    EXPECT_EQ(states().curState, GameState::Main);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
}

}  // namespace
}  // namespace framework
