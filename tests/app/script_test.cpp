/*
 * The script feature is tested here from its parts up to the whole program: finding a node by path
 * in a hand-built tree, turning a line into a command, running commands against a small scene, and
 * playing script files with the game binary. The driver tests stay in this process and supply the
 * frame step, the clock and the printing through hooks, so clicks, frames and output can be
 * counted exactly. The game tests see only the exit code and the printed lines. A failed lookup or
 * parse in the early tests is the source of the error lines that the later ones expect.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"

#include "app/DesktopSystemInfo.h"
#include "app/ScriptDriver.h"
#include "engine/Log.h"
#include "engine/FrameLoop.h"
#include "engine/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIRootTwoD.h"
#include "framework/ui/WindowEnums.h"
#include "support/FreshEngineTest.h"

namespace {

namespace fs = std::filesystem;
using app::ScriptCommand;
using Kind = app::ScriptCommand::Kind;
using engine::Node;

// --- Paths ---------------------------------------------------------------------------------

class ScriptPathTest : public engine::test::FreshEngineTest {
protected:
    // Panel
    //   Win_Closed (inactive)     Root/btnOk
    //   Win_Shop                  Root/btnOk, Root/List/{Item (inactive)/Label, Item/Deep/Label, Item/Label},
    //                             Root/Dup (inactive), Root/Dup/Mark, Root/Dup
    void SetUp() override {
        FreshEngineTest::SetUp();
        panel = scene.CreateNode("Panel");
        Node* closed = panel->CreateChild("Win_Closed");
        closed->CreateChild("Root")->CreateChild("btnOk");
        // Only the window is switched off; its `btnOk` stays active itself. A lookup must
        // therefore heed inactive ancestors, not just the node it ends on.
        closed->SetActive(false);
        Node* root = panel->CreateChild("Win_Shop")->CreateChild("Root");
        root->CreateChild("btnOk");
        Node* list = root->CreateChild("List");
        Node* hidden = list->CreateChild("Item");
        hidden->CreateChild("Label");
        hidden->SetActive(false);
        list->CreateChild("Item")->CreateChild("Deep")->CreateChild("Label");
        list->CreateChild("Item")->CreateChild("Label");
        root->CreateChild("Dup")->SetActive(false);
        root->CreateChild("Dup")->CreateChild("Mark");
        root->CreateChild("Dup");
    }

    // Equally named siblings give the same path here, so tests that must tell them apart compare
    // `Index` as well.
    std::string Found(Node* node) const { return node ? node->RelativePathFrom(*panel) : "-"; }
    // Which of the equally named siblings a node is, counted from the parent.
    static int Index(Node* node) { return node ? node->SiblingIndex() : -1; }

    // The first segment of a path is matched against these nodes, which is why "Root/btnOk" finds
    // nothing.
    std::vector<Node*> Tops() const { return {panel->Child(0), panel->Child(1)}; }

    engine::Scene scene;
    Node* panel = nullptr;
};

TEST_F(ScriptPathTest, PathsFindTheFirstActiveMatchInSiblingOrder) {
    struct Case {
        const char* path;
        const char* active;    // relative to the panel; "-" for none
        const char* anywhere;  // the first match, active or not
    };
    const Case cases[] = {
        {"Win_Shop/Root/btnOk", "Win_Shop/Root/btnOk", "Win_Shop/Root/btnOk"},
        {"Win_Shop", "Win_Shop", "Win_Shop"},
        // A closed window is found, but only as inactive; a wildcard passes it over.
        {"Win_Closed/Root/btnOk", "-", "Win_Closed/Root/btnOk"},
        {"*/Root/btnOk", "Win_Shop/Root/btnOk", "Win_Closed/Root/btnOk"},
        {"Win_Shop/*/btnOk", "Win_Shop/Root/btnOk", "Win_Shop/Root/btnOk"},
        {"Win_Shop/*", "Win_Shop/Root", "Win_Shop/Root"},
        // ** may stand for no level at all, or for the window itself.
        {"Win_Shop/**/Root", "Win_Shop/Root", "Win_Shop/Root"},
        {"**/btnOk", "Win_Shop/Root/btnOk", "Win_Closed/Root/btnOk"},
        {"**", "Win_Shop", "Win_Closed"},
        // Depth first: the deeper label of an earlier item comes before a later item's own.
        {"Win_Shop/**/Label", "Win_Shop/Root/List/Item/Deep/Label", "Win_Shop/Root/List/Item/Label"},
        {"Win_Shop/Root/List/*/Label", "Win_Shop/Root/List/Item/Label", "Win_Shop/Root/List/Item/Label"},
        {"Win_Shop/Root/**/Deep/**/Label", "Win_Shop/Root/List/Item/Deep/Label", "Win_Shop/Root/List/Item/Deep/Label"},
        // Whole names only: a star inside a name is a letter.
        {"Win_Shop/Root/btn*", "-", "-"},
        {"Win_Shop/Root/missing", "-", "-"},
        {"Root/btnOk", "-", "-"},  // paths start at a window
        {"Win_Shop/Root/btnOk/", "-", "-"},
        {"", "-", "-"},
    };
    for (const Case& c : cases) {
        const app::UiPathMatch match = app::FindUiNode(Tops(), c.path);
        EXPECT_EQ(Found(match.node), c.active) << c.path;
        // Despite its name, `inactive` holds the first match in any state: for "Win_Shop" it is
        // the same active window as `node`.
        EXPECT_EQ(Found(match.inactive), c.anywhere) << c.path;
    }
}

TEST_F(ScriptPathTest, EquallyNamedSiblingsGiveTheFirstActiveOne) {
    // Root's children: btnOk, List, Dup (inactive), Dup holding Mark, Dup.
    EXPECT_EQ(Index(app::FindUiNode(Tops(), "Win_Shop/Root/Dup").node), 3);
    EXPECT_EQ(Index(app::FindUiNode(Tops(), "Win_Shop/Root/Dup").inactive), 2);
    // A deeper segment steers the match to the sibling that has it.
    EXPECT_EQ(Index(app::FindUiNode(Tops(), "Win_Shop/Root/Dup/Mark").node->Parent()), 3);
    // With the Dup at index 3 off as well, the first active one is at index 4. It has no Mark, and
    // the Mark under index 3 now has an inactive parent, so the last lookup finds no active node.
    panel->Find("Win_Shop/Root")->Child(3)->SetActive(false);
    EXPECT_EQ(Index(app::FindUiNode(Tops(), "Win_Shop/Root/Dup").node), 4);
    EXPECT_EQ(app::FindUiNode(Tops(), "Win_Shop/*/*/Mark").node, nullptr);
}

// --- Lines ---------------------------------------------------------------------------------

TEST(ScriptParseTest, GoodLinesBecomeCommands) {
    struct Case {
        const char* line;
        Kind kind;
        long frames = 0;
        const char* argument = "";
    };
    // Times become frames at 60 per second: 1.5 s gives 90, and 0.01 s is 0.6 of a frame and
    // rounds to 1. A # starts a comment after a space but belongs to the name in "btn#2". Spaces
    // inside a path are kept, as in "Text (1)", while those around it are dropped.
    const Case cases[] = {
        {"wait 1.5", Kind::Wait, 90},
        {"wait 0", Kind::Wait, 0},
        {"wait 0.01", Kind::Wait, 1},  // the nearest whole frame
        {"  frames 3   # settle", Kind::Frames, 3},
        {"frames 0", Kind::Frames, 0},
        {"tap Win_MainWindow/Root/btnRight", Kind::Tap, 0, "Win_MainWindow/Root/btnRight"},
        {"tap  Win_A/**/Text (1) ", Kind::Tap, 0, "Win_A/**/Text (1)"},
        {"tap Win_A/btn#2", Kind::Tap, 0, "Win_A/btn#2"},
        {"text Win_A/Root/txtTitle # the title", Kind::Text, 0, "Win_A/Root/txtTitle"},
        {"drag 0 0 750 1334 0.5", Kind::Drag, 30},
        {"drag 1 2 3 4 0", Kind::Drag, 1},  // the finger always moves once
        {"focus lost", Kind::Focus},
        {"clock +3600", Kind::Clock},
        {"state", Kind::State},
        {"screenshot out/main.png", Kind::Screenshot, 0, "out/main.png"},
        {"quit", Kind::Quit},
    };
    for (const Case& c : cases) {
        const app::ParsedLine parsed = app::ParseScriptLine(c.line);
        // Must be an ASSERT, because the checks below dereference the command.
        ASSERT_TRUE(parsed.command) << c.line << ": " << parsed.error;
        EXPECT_TRUE(parsed.error.empty()) << c.line;
        EXPECT_EQ(parsed.command->kind, c.kind) << c.line;
        EXPECT_EQ(parsed.command->frames, c.frames) << c.line;
        EXPECT_EQ(parsed.command->argument, c.argument) << c.line;
    }

    // Coordinates may be fractional or negative, so a drag can end outside the screen.
    const ScriptCommand drag = *app::ParseScriptLine("drag 10 20.5 -30 40 1").command;
    EXPECT_EQ(drag.from, engine::Vec2(10, 20.5f));
    EXPECT_EQ(drag.to, engine::Vec2(-30, 40));
    EXPECT_TRUE(app::ParseScriptLine("focus gained").command->focused);
    EXPECT_FALSE(app::ParseScriptLine("focus lost").command->focused);
    EXPECT_EQ(app::ParseScriptLine("clock +86400").command->seconds, 86400);
}

// Neither a command nor an error is the parser's way of saying that there is nothing to do. The
// lone "\r" is what a blank line of a file with Windows line endings leaves behind.
TEST(ScriptParseTest, BlankLinesAndCommentsAreSkipped) {
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented", "\r"}) {
        const app::ParsedLine parsed = app::ParseScriptLine(line);
        EXPECT_FALSE(parsed.command) << '"' << line << '"';
        EXPECT_TRUE(parsed.error.empty()) << '"' << line << '"';
    }
}

TEST(ScriptParseTest, BadLinesAreRefusedWithAReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // Command names are case-sensitive, and a number must fill its whole word, so "1.5s" fails.
    // "nan" and "inf" are refused although common number parsers accept them, and "1e9" shows that
    // a wait has an upper limit. A clock step needs a plus sign followed directly by whole
    // seconds, so time cannot be moved back.
    const Case cases[] = {
        {"jump", "unknown command 'jump'"},
        {"Wait 1", "unknown command 'Wait'"},
        {"wait", "wait needs"},
        {"wait -1", "wait needs"},
        {"wait soon", "wait needs"},
        {"wait 1 2", "wait needs"},
        {"wait nan", "wait needs"},
        {"wait inf", "wait needs"},
        {"wait 1e9", "wait needs"},
        {"wait 1.5s", "wait needs"},
        {"frames 1.5", "frames needs"},
        {"frames -2", "frames needs"},
        {"frames 99999999999", "frames needs"},
        {"tap", "tap needs a node path"},
        {"tap # all commented", "tap needs a node path"},
        {"tap Win_A//btnOk", "empty name"},
        {"tap /Win_A", "empty name"},
        {"text Win_A/", "empty name"},
        {"drag 1 2 3 4", "drag needs"},
        {"drag 1 2 x 4 1", "drag needs"},
        {"drag 1 2 3 4 -1", "drag needs"},
        {"focus maybe", "focus needs"},
        {"focus", "focus needs"},
        {"clock 3600", "clock needs"},
        {"clock +", "clock needs"},
        {"clock +1.5", "clock needs"},
        {"clock +-5", "clock needs"},
        {"state now", "state takes no arguments"},
        {"quit please", "quit takes no arguments"},
        {"screenshot", "screenshot needs a file"},
    };
    for (const Case& c : cases) {
        const app::ParsedLine parsed = app::ParseScriptLine(c.line);
        EXPECT_FALSE(parsed.command) << c.line;
        // The reason is matched as a part of the message, so the rest of the wording may change
        // without breaking the test.
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << c.line << " -> " << parsed.error;
    }
}

// --- The driver on a small window ----------------------------------------------------------

class ScriptDriverTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        // The loop is built on the scene that is active after the reset, so this has to follow the
        // base SetUp.
        loop.emplace(engine::SceneManager::Instance().Active());
        // Twice the reference size: script units and screen pixels differ.
        engine::QuietSystemInfo& system = engine::Services::Instance().QuietSystemService();
        // 1500 by 2668 is twice 750 by 1334, so a script position of (300, 200) must arrive as
        // (600, 400) in screen pixels. At the reference size a missing conversion would go
        // unnoticed.
        system.screenWidth = 1500;
        system.screenHeight = 2668;
        engine::Node* panel = framework::UIRootTwoD::Instance().Panel(framework::WindowType::Normal);
        window = panel->CreateChild("Win_Test");
        Stretch(window);
        auto* trigger = window->AddComponent<engine::ui::EventTrigger>();
        window->AddComponent<engine::ui::Image>();
        // Positions are recorded as the listener receives them, so they show the result of the
        // conversion to screen pixels.
        trigger->AddListener(engine::ui::PointerEventType::Drag,
                             [this](const engine::ui::PointerEventData& d) { dragPositions.push_back(d.position); });
        trigger->AddListener(engine::ui::PointerEventType::EndDrag,
                             [this](const engine::ui::PointerEventData&) { ++dragEnds; });

        engine::Node* node = window->CreateChild("btnOk");
        auto* rect = node->AddComponent<engine::ui::RectTransform>();
        rect->sizeDelta = {200, 100};
        node->AddComponent<engine::ui::Image>();
        button = node->AddComponent<engine::ui::Button>();
        button->AddListener([this] { ++clicks; });
        // The markup is there on purpose: the text command has to print "OK" without the colour
        // tags.
        node->AddComponent<engine::ui::Text>()->text = "<color=#ff0000>OK</color>";
    }

    // Anchors at the parent's opposite corners with no extra size make the node cover its parent
    // exactly.
    static void Stretch(engine::Node* node) {
        auto* rect = node->AddComponent<engine::ui::RectTransform>();
        rect->SetAnchors({0, 0}, {1, 1});
        rect->sizeDelta = {0, 0};
    }

    // Runs the script against the scene; the printed lines.
    std::vector<nlohmann::json> Run(const std::vector<std::string>& lines) {
        app::ScriptHooks hooks;
        // Each frame is stepped directly on the loop, without waiting for real time, and the clock
        // hook moves the test's system service instead of the computer's clock.
        hooks.step = [this](float dt) { loop->Step(dt); };
        hooks.advanceClock = [](int64_t s) { engine::Services::Instance().QuietSystemService().AdvanceSeconds(s); };
        // Parsing throws on a line that is not JSON, so malformed output fails the test at once.
        // `printed` keeps growing over several runs; a test that counts the lines of one run
        // clears it first.
        hooks.print = [this](const std::string& line) { printed.push_back(nlohmann::json::parse(line)); };
        app::ScriptDriver driver(lines, hooks);
        status = driver.Run();
        framesRun = driver.FramesRun();
        return printed;
    }

    std::optional<engine::FrameLoop> loop;  // made in SetUp, after the reset
    engine::Node* window = nullptr;
    engine::ui::Button* button = nullptr;
    int clicks = 0;
    std::vector<engine::Vec2> dragPositions;
    int dragEnds = 0;
    std::vector<nlohmann::json> printed;
    // Starts at a value that is neither success (0) nor a failed script (1).
    int status = -1;
    long framesRun = 0;
};

TEST_F(ScriptDriverTest, ATapClicksThroughTheInputInTwoFrames) {
    Run({"tap Win_Test/btnOk", "tap Win_Test/*", "text Win_Test/btnOk"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(framesRun, 4);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], (nlohmann::json{{"path", "Win_Test/btnOk"}, {"text", "OK"}}));
}

TEST_F(ScriptDriverTest, ATapOnACoveredNodeWarnsAndLandsOnTheCover) {
    // Created after `btnOk`, so it is the later sibling, lies on top and takes the tap.
    engine::Node* cover = window->CreateChild("imgCover");
    Stretch(cover);
    cover->AddComponent<engine::ui::Image>();
    // The capture has to begin before the run, or the warning would be missed.
    auto sink = engine::Log::Instance().Capture();
    Run({"tap Win_Test/btnOk"});
    EXPECT_EQ(status, 0) << "a player could tap there too";
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(sink->Contains("covered by 'UIRootTwoD/NormalPanel/Win_Test/imgCover'"));
}

TEST_F(ScriptDriverTest, ADragMovesInScreenPixelsOneStepPerFrame) {
    // 0.1 s is 6 frames at 60 per second; one frame before and one after the movement make 8. The
    // last position reported is the end point (300, 200) doubled.
    Run({"drag 100 100 300 200 0.1"});  // 6 frames of movement
    EXPECT_EQ(status, 0);
    EXPECT_EQ(framesRun, 1 + 6 + 1);
    ASSERT_FALSE(dragPositions.empty());
    EXPECT_EQ(dragPositions.back(), engine::Vec2(600, 400));
    EXPECT_EQ(dragEnds, 1);
    EXPECT_EQ(clicks, 0);
}

// Both steps add up to 86400 + 5 = 86405 exactly, and no frame is stepped for them.
TEST_F(ScriptDriverTest, TheClockMovesTheSystemClock) {
    const int64_t before = engine::Services::Instance().System().UtcNowSeconds();
    Run({"clock +86400", "clock +5"});
    EXPECT_EQ(engine::Services::Instance().System().UtcNowSeconds(), before + 86405);
    EXPECT_EQ(framesRun, 0);
}

TEST_F(ScriptDriverTest, ALineThatCannotRunStopsTheScriptAndNamesTheLine) {
    struct Case {
        std::vector<std::string> lines;
        int line;
        const char* error;
    };
    const Case cases[] = {
        {{"# first", "tap Win_Test/btnNope", "state"}, 2, "no node 'Win_Test/btnNope'"},
        {{"frames 1", "", "hop 3", "state"}, 3, "unknown command 'hop'"},
        {{"text Win_Test", "state"}, 1, "node 'Win_Test' has no Text"},
    };
    for (const Case& c : cases) {
        printed.clear();
        Run(c.lines);
        EXPECT_EQ(status, 1);
        ASSERT_EQ(printed.size(), 1u) << "nothing runs after the failed line";
        EXPECT_EQ(printed[0]["line"], c.line);
        // The reported line number starts at 1, the vector index at 0.
        EXPECT_EQ(printed[0]["text"], c.lines[static_cast<size_t>(c.line - 1)]);
        EXPECT_EQ(printed[0]["error"], c.error);
    }

    printed.clear();
    // The button itself is still active; its window is not. The error must say so instead of
    // claiming that the node does not exist.
    window->SetActive(false);
    Run({"tap Win_Test/btnOk"});
    EXPECT_EQ(printed.at(0)["error"], "node 'Win_Test/btnOk' is not active");
    // The next check needs the window active again, or it would stop at the previous error and
    // never reach the button's own state.
    window->SetActive(true);

    printed.clear();
    button->interactable = false;
    Run({"tap Win_Test/btnOk"});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(printed.at(0)["error"], "button 'Win_Test/btnOk' is not interactable");
    EXPECT_EQ(clicks, 0);
}

// An error can also be reported without ending the script: this one is marked as not fatal and the
// status stays 0. The quit that follows keeps "state" from printing a second line.
TEST_F(ScriptDriverTest, AScreenshotWithoutAWindowIsReportedAndTheScriptGoesOn) {
    Run({"screenshot shot.png", "quit", "state"});
    EXPECT_EQ(status, 0);
    ASSERT_EQ(printed.size(), 1u) << "quit ends the script";
    EXPECT_EQ(printed[0]["error"], "screenshot needs a window");
    EXPECT_EQ(printed[0]["line"], 1);
    EXPECT_EQ(printed[0]["fatal"], false);
}

// The two steps add up to 86400 + 60 = 86460 seconds. The real clock goes on running between the
// readings, so the difference is checked as a range with 60 seconds to spare rather than as an
// exact value.
TEST(DesktopClockTest, AdvancingMovesTheRealClockAhead) {
    app::DesktopSystemInfo system;
    const int64_t before = system.UtcNowSeconds();
    system.AdvanceClock(86400);
    system.AdvanceClock(60);
    const int64_t after = system.UtcNowSeconds();
    EXPECT_GE(after - before, 86460);
    EXPECT_LE(after - before, 86460 + 60) << "only the offset, not a jump of the real clock";
}

// --- The real program ----------------------------------------------------------------------

using tornado::test::GameRun;

class ScriptGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test name and process id together keep tests that run at the same time out of each
        // other's folders. An earlier run may have left a folder of the same name, so it is
        // removed before use.
        scratch = fs::temp_directory_path() /
                  ("tornado-script-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override { fs::remove_all(scratch); }

    static std::string Script(const std::string& name) {
        return std::string(TORNADO_TEST_ASSET_DIR) + "/scripts/" + name;
    }

    // Runs the game headless on a fresh save in `saveName` and reads its output lines.
    GameRun Play(const std::string& script, const std::string& saveName = "save") {
        GameRun run = tornado::test::PlayHeadless(script, scratch / saveName, scratch);
        // These are EXPECTs because an ASSERT cannot be used in a function that returns a value. A
        // broken line is thus reported and the run is still handed back to the test.
        for (const nlohmann::json& parsed : run.lines) {
            EXPECT_FALSE(parsed.is_discarded()) << "not one JSON object: " << parsed.dump();
        }
        return run;
    }

    fs::path scratch;
};

TEST_F(ScriptGameTest, AColdStartLoadsIntoTheCity) {
    const GameRun run = Play(Script("cold_start.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.rawOutput;
    ASSERT_EQ(run.lines.size(), 4u) << run.rawOutput;

    const nlohmann::json& loading = run.lines[0];
    EXPECT_EQ(loading["state"], "Loading");
    // Compared as a whole list, so no other window may be open while loading. The later check only
    // asks that LoadingWindow is gone, since the city may have windows of its own.
    EXPECT_EQ(loading["windows"], nlohmann::json::array({"LoadingWindow"}));
    EXPECT_EQ(run.lines[1], (nlohmann::json{{"path", "Win_LoadingWindow/Root/txtLoading"}, {"text", "Loading..."}}));
    EXPECT_EQ(run.lines[2]["text"], "Loading...") << "found through ** as well";

    const nlohmann::json& city = run.lines[3];
    EXPECT_EQ(city["state"], "Main");
    EXPECT_EQ(std::count(city["windows"].begin(), city["windows"].end(), "LoadingWindow"), 0);
    EXPECT_EQ(city["gold"], 0);
    EXPECT_EQ(city["diamonds"], 0);
    EXPECT_EQ(city["world"], 1000);
    EXPECT_EQ(city["floors"], nlohmann::json::array({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << "world 1000, nothing bought";
    EXPECT_TRUE(city["boss"].is_null());
}

// Each run gets its own save folder; on a shared one the second run would start from what the
// first had saved. The raw text is compared, so even a change in the order of the lines fails.
TEST_F(ScriptGameTest, TheSameScriptGivesTheSameOutput) {
    const GameRun first = Play(Script("cold_start.txt"), "first");
    const GameRun second = Play(Script("cold_start.txt"), "second");
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.rawOutput, second.rawOutput);
}

TEST_F(ScriptGameTest, ALineThatCannotRunExitsOneNamingTheLine) {
    const GameRun run = Play(Script("closed_window_tap.txt"));
    // The script file's fifth line fails, so the state printed before it and the error are the
    // whole output. Adding or removing a line above it in the script changes the number expected
    // here.
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.lines.empty()) << run.rawOutput;
    EXPECT_EQ(run.lines.front()["state"], "Main");
    const nlohmann::json& error = run.lines.back();
    EXPECT_EQ(error["line"], 5);
    EXPECT_EQ(error["text"], "tap Win_LoadingWindow/Root/imgBg");
    EXPECT_EQ(error["error"], "node 'Win_LoadingWindow/Root/imgBg' is not active");
    EXPECT_EQ(run.lines.size(), 2u) << "the lines after it do not run";
}

// Exit code 2 sets a script that cannot be read apart from one that fails while running, which
// gives 1. The path lies in the freshly emptied scratch folder, so the file cannot exist.
TEST_F(ScriptGameTest, AMissingScriptIsBadInput) {
    const GameRun run = Play((scratch / "no-such-script.txt").string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.lines.empty());
}

}  // namespace
