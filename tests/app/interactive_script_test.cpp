/*
 * Checks that a script can be played as a conversation, with each line answered before the next
 * one is read. The first half runs the driver inside the test process, on a small window with one
 * button, and feeds it from a queue while collecting its answers. The second half starts the real
 * program as a child and talks to it over two pipes, so buffering, closed pipe ends and the order
 * of shutdown matter there. Both halves also check that a bad line gets an error answer and the
 * play goes on.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"

#include "app/ScriptDriver.h"
#include "engine/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIRootTwoD.h"
#include "framework/ui/WindowEnums.h"
#include "support/FreshEngineTest.h"

namespace {

using nlohmann::json;

// --- The driver fed one line at a time ---------------------------------------------------------

class InteractiveDriverTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        // The loop is built on the active scene, so it has to wait until the base SetUp has run;
        // the optional allows this late construction.
        loop.emplace(engine::SceneManager::Instance().Active());
        engine::Node* panel = framework::UIRootTwoD::Instance().Panel(framework::WindowType::Normal);
        engine::Node* window = panel->CreateChild("Win_Channel");
        auto* windowRect = window->AddComponent<engine::ui::RectTransform>();
        // Anchors at opposite corners with a zero sizeDelta stretch the window over its whole
        // parent.
        windowRect->SetAnchors({0, 0}, {1, 1});
        windowRect->sizeDelta = {0, 0};
        engine::Node* node = window->CreateChild("btnOk");
        node->AddComponent<engine::ui::RectTransform>()->sizeDelta = {200, 100};
        node->AddComponent<engine::ui::Image>();
        node->AddComponent<engine::ui::Button>()->AddListener([this] { ++clicks; });
        // The text sits on the button's own node, so one path serves both the "tap" and the "text"
        // command.
        node->AddComponent<engine::ui::Text>()->text = "OK";
    }

    // Plays the lines as a program would send them. Every line is handed over only once all the
    // lines before it have been answered, which is what lets a program decide the next one.
    void Play(const std::vector<std::string>& lines) {
        std::deque<std::string> waiting(lines.begin(), lines.end());
        app::ScriptHooks hooks;
        hooks.step = [this](float dt) { loop->Step(dt); };
        hooks.print = [this](const std::string& line) { answers.push_back(json::parse(line)); };
        app::ScriptDriver driver(
            [&]() -> std::optional<std::string> {
                // This runs at each read, the one that finds the end of input included. Before the
                // third line is handed over, for example, two lines have been read and two answers
                // must be there.
                EXPECT_EQ(answers.size(), linesRead) << "line " << linesRead << " was read before the last was answered";
                // An empty optional tells the driver that the input has ended, which is different
                // from an empty line.
                if (waiting.empty()) return std::nullopt;
                ++linesRead;
                std::string line = waiting.front();
                waiting.pop_front();
                return line;
            },
            hooks);
        // The driver is local to this call, so its results are copied into the fixture for the
        // tests to check afterwards.
        status = driver.Run();
        framesRun = driver.FramesRun();
        interactive = driver.Interactive();
    }

    std::optional<engine::FrameLoop> loop;
    int clicks = 0;
    std::vector<json> answers;
    size_t linesRead = 0;
    int status = -1;
    long framesRun = 0;
    bool interactive = false;
};

TEST_F(InteractiveDriverTest, EveryLineIsAnsweredOnceItsFramesHaveRunAndBadLinesDoNotStopThePlay) {
    struct Case {
        std::string line;
        json answer;
    };
    const std::vector<Case> cases{
        {"wait 0.5", {{"ok", true}, {"frames", 30}, {"frame", 30}}},
        {"tap Win_Channel/btnOk", {{"ok", true}, {"frames", 2}, {"frame", 32}}},
        {"hop 3", {{"error", "unknown command 'hop'"}, {"line", 3}, {"text", "hop 3"}, {"fatal", false}}},
        {"tap Win_Channel/btnNope",
         {{"error", "no node 'Win_Channel/btnNope'"}, {"line", 4}, {"text", "tap Win_Channel/btnNope"}, {"fatal", false}}},
        {"", {{"ok", true}, {"frames", 0}, {"frame", 32}}},
        {"# a note", {{"ok", true}, {"frames", 0}, {"frame", 32}}},
        {"text Win_Channel/btnOk", {{"path", "Win_Channel/btnOk"}, {"text", "OK"}}},
        {"frames 3", {{"ok", true}, {"frames", 3}, {"frame", 35}}},
        {"tap Win_Channel/*", {{"ok", true}, {"frames", 2}, {"frame", 37}}},
    };
    std::vector<std::string> lines;
    for (const Case& c : cases) lines.push_back(c.line);
    Play(lines);

    EXPECT_TRUE(interactive);
    ASSERT_EQ(answers.size(), cases.size()) << "one answer a line, errors included";
    // Whole objects are compared, so an extra or a missing field fails as well as a wrong value.
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(answers[i], cases[i].answer) << cases[i].line;
    EXPECT_EQ(clicks, 2) << "the play went on after the bad lines";
    EXPECT_EQ(status, 0) << "the end of input ends the play; every error was answered";
    EXPECT_EQ(framesRun, 37);
}

TEST_F(InteractiveDriverTest, QuitAnswersAndReadsNoFurtherLine) {
    Play({"frames 1", "quit", "frames 5"});
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], (json{{"ok", true}, {"frames", 0}, {"quit", true}, {"frame", 1}}));
    EXPECT_EQ(linesRead, 2u) << "the line after quit stays unread";
    EXPECT_EQ(framesRun, 1);
    EXPECT_EQ(status, 0);
}

TEST_F(InteractiveDriverTest, NoInputAtAllEndsAtOnceWithoutAnAnswer) {
    Play({});
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(framesRun, 0);
    // The fixture starts status at -1, so this 0 can only have come from Run.
    EXPECT_EQ(status, 0);
}

// --- The real program on standard input --------------------------------------------------------

// The game started with `--script -`, its standard input and output held as pipes, so the test
// can write a line and read its answer before it writes the next.
class InteractiveGame {
public:
    // If a pipe or the fork fails, pid_ stays or becomes -1 and Started() reports false, so a test
    // must check that before it calls Ask. In each pair, index 0 is the end to read from and index
    // 1 the end to write to.
    InteractiveGame(const std::filesystem::path& saveDir, const std::filesystem::path& errors) {
        int toGame[2];
        int fromGame[2];
        if (pipe(toGame) != 0 || pipe(fromGame) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(toGame[0], STDIN_FILENO);
            dup2(fromGame[1], STDOUT_FILENO);
            std::freopen(errors.c_str(), "w", stderr);
            // The child must drop its copies of the test's ends. If it kept the writing end of its
            // own input, it would never see that input end.
            close(toGame[1]);
            close(fromGame[0]);
            execl(TORNADO_BINARY, TORNADO_BINARY, "--headless", "--seed", "3", "--script", "-", "--save",
                  saveDir.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit leaves at once, without running the exit
            // handlers or flushing the stdio buffers copied from the test process.
            _exit(127);
        }
        // The test drops the child's ends for the same reason: with the writing end of the output
        // still open here, ReadLine would never meet the end of the stream.
        close(toGame[0]);
        close(fromGame[1]);
        in_ = fdopen(toGame[1], "w");
        out_ = fdopen(fromGame[0], "r");
    }
    // The order matters: closing the input lets the game finish, and only then is it waited for.
    // Waiting first could block for ever on a game that is itself waiting for a line.
    ~InteractiveGame() {
        EndInput();
        if (out_) std::fclose(out_);
        if (pid_ > 0) Wait();
    }
    // A copy would close the same streams and wait for the same process a second time.
    InteractiveGame(const InteractiveGame&) = delete;
    InteractiveGame& operator=(const InteractiveGame&) = delete;

    bool Started() const { return pid_ > 0 && in_ && out_; }

    // Sends one line and reads the one answer it brings; a discarded value when none came.
    json Ask(const std::string& line) {
        std::fputs((line + "\n").c_str(), in_);
        // A stream on a pipe is buffered, so without the flush the line could stay here while
        // ReadLine waits for an answer to it.
        std::fflush(in_);
        // The last argument turns exceptions off, so text that is not JSON, an empty string
        // included, gives a discarded value.
        return json::parse(ReadLine(), nullptr, false);
    }
    // Blocks until a newline or the end of the output. An empty result can mean either an empty
    // line or the end.
    std::string ReadLine() {
        std::string line;
        for (int c = std::fgetc(out_); c != EOF && c != '\n'; c = std::fgetc(out_)) line += static_cast<char>(c);
        return line;
    }
    void EndInput() {
        if (in_) std::fclose(in_);
        // Clearing the pointer lets the destructor call this again after a test has already ended
        // the input.
        in_ = nullptr;
    }
    // The exit status once the game has ended.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        // The process can be waited for only once; -1 keeps the destructor from trying again.
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
};

class InteractiveGameTest : public tornado::test::ScriptRunTest {};

// The result points into the given state, so that state must outlive it. Null means that no listed
// button has this path.
const json* ShownButtonAt(const json& state, const std::string& path) {
    for (const json& button : state["buttons"]) {
        if (button["path"] == path) return &button;
    }
    return nullptr;
}

TEST_F(InteractiveGameTest, AProgramReadsWhatThePlayerSeesAndBuysTheFirstFloorLineByLine) {
    const std::string unlock = "Win_MainWindow/Root/UpgradePanel/BG/Scroll View/Content/Item_1/btnUnlock";
    InteractiveGame game(scratch / "save", scratch / "stderr.txt");
    ASSERT_TRUE(game.Started());

    // Each answer arrives while the input is still open: nothing waits for its end.
    EXPECT_EQ(game.Ask("wait 2"), (json{{"ok", true}, {"frames", 120}, {"frame", 120}}));
    const json fresh = game.Ask("state");
    ASSERT_TRUE(fresh.is_object()) << fresh;
    EXPECT_EQ(fresh["state"], "Main");
    EXPECT_EQ(fresh["floors"], json::array({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << "the fields scripts read stay";
    ASSERT_EQ(fresh["rows"].size(), 10u);
    const json& first = fresh["rows"][0];
    EXPECT_EQ(first["position"], 1);
    EXPECT_EQ(first["action"], "unlock");
    EXPECT_EQ(first["price"], 0.0) << "the first floor is free";
    EXPECT_EQ(first["affordable"], true);
    EXPECT_EQ(first["tap"], (json{{"path", unlock}, {"reachable", true}, {"enabled", true}}));
    EXPECT_EQ(fresh["rows"][1]["action"], "locked");
    EXPECT_EQ(fresh["rows"][1]["affordable"], false);
    EXPECT_EQ(fresh["fight"]["ongoing"], false);
    EXPECT_EQ(fresh["nextWorld"]["world"], 1001);
    EXPECT_EQ(fresh["nextWorld"]["offered"], false) << "three floors first";
    const json* button = ShownButtonAt(fresh, unlock);
    ASSERT_NE(button, nullptr) << "the buy button is among the buttons shown";
    EXPECT_EQ((*button)["reachable"], true);
    EXPECT_EQ(ShownButtonAt(fresh, "Win_MainWindow/Root/RightPanel/btnSpin"), nullptr) << "the wheel needs a floor";

    EXPECT_EQ(game.Ask("tap " + unlock)["ok"], true);
    // A bad line in the middle of the purchase must not end the run; the answers that follow show
    // that it goes on.
    EXPECT_EQ(game.Ask("frobnicate")["fatal"], false);
    EXPECT_EQ(game.Ask("wait 4.1")["ok"], true);
    const json bought = game.Ask("state");
    ASSERT_TRUE(bought.is_object()) << bought;
    const json& row = bought["rows"][0];
    EXPECT_EQ(row["level"], 1);
    EXPECT_EQ(row["action"], "upgrade");
    EXPECT_EQ(row["working"], true);
    EXPECT_GT(row["price"].get<double>(), 0.0);
    EXPECT_EQ(bought["rows"][1]["action"], "unlock") << "the second floor may be bought now";
    EXPECT_GT(bought["income"]["perSecond"].get<double>(), 0.0);
    EXPECT_GT(bought["gold"].get<double>(), 0.0);
    EXPECT_EQ(bought["income"]["paid"], bought["gold"]) << "all the gold so far is the floor's income";
    EXPECT_NE(ShownButtonAt(bought, "Win_MainWindow/Root/RightPanel/btnSpin"), nullptr);

    // The end of input ends the run like quit, with nothing more printed.
    game.EndInput();
    // This read returns once the game has closed its output, and the empty string shows that
    // nothing was printed after the last answer.
    EXPECT_EQ(game.ReadLine(), "");
    EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
