/*
 * Checks the recorder that turns a window's input into a script, from the text it writes to the
 * replay of that text. The first tests call SessionRecorder by hand and compare its lines, in
 * memory and in a file that is read while recording goes on. Others cover the command line around
 * it: the replay command, and the options that recording refuses. The last test feeds random
 * events to the global Input and to a recorder side by side, then runs the recorded lines through
 * ScriptDriver and compares what the frames read.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/ScriptDriver.h"
#include "app/ScriptInput.h"
#include "app/SessionRecorder.h"
#include "engine/Input.h"
#include "engine/services/Services.h"
#include "support/FreshEngineTest.h"
#include "support/ScratchDir.h"

namespace {

// The newline at the end of the last line gives no empty entry, so the result can be compared with
// a plain list and also handed to ScriptDriver.
std::vector<std::string> RecordedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "press X Y" for a screen position on a 450 × 800 screen, in reference units.
std::string PointerLine(const std::string& verb, engine::Vec2 screen) {
    // Fixed to 450x800, so it cannot state lines recorded after the screen has changed; the test
    // below writes that one out.
    const app::ReferencePoint reference = app::ScreenToReference(screen, 450, 800);
    return verb + " " + app::NumberText(reference.x) + " " + app::NumberText(reference.y);
}

TEST(SessionRecorderTest, WritesInputsWithTheFramesBetweenThem) {
    std::ostringstream out;
    {
        // The block ends the recorder's life, and its destructor writes the closing quit that the
        // expected lines end with.
        app::SessionRecorder recorder(out, 450, 800);
        recorder.Comment("replay:\n  tornado --headless");
        recorder.ClockSet(1766700000);
        // Frames are only counted as they pass and written as one line before the next entry,
        // hence a single "frames 90".
        for (int i = 0; i < 90; ++i) recorder.FrameStepped();
        recorder.PointerMove({10, 10});  // hovering: nothing the game reads
        recorder.PointerDown({225, 400});
        recorder.FrameStepped();
        recorder.PointerMove({230, 380});
        recorder.PointerMove({240, 370});
        recorder.FrameStepped();
        recorder.PointerUp({240, 370});
        recorder.PointerMove({241, 371});  // read by the release's frame
        recorder.FrameStepped();
        recorder.PointerMove({300, 300});  // hovering again
        recorder.Key(engine::Key::Escape, true);
        recorder.Key(engine::Key::Count, true);  // no key the game knows
        recorder.FrameStepped();
        recorder.Key(engine::Key::Escape, false);
        // The second argument is a time in seconds, and the result is how far the clock moves
        // ahead. For the return below that is 12.9 - 120 / 60 = 10.9, cut to 10.
        EXPECT_EQ(recorder.Focus(false, 1000.0), 0);
        for (int i = 0; i < 120; ++i) recorder.FrameStepped();  // two seconds of frames
        // Away 12.9 s of which the frames covered 2: the clock moves ahead 10 whole seconds.
        EXPECT_EQ(recorder.Focus(true, 1012.9), 10);
        EXPECT_EQ(recorder.Focus(true, 2000.0), 0) << "a second return without a leave measures nothing";
        // The size it already has writes nothing. The new size leaves a comment line and changes
        // the scale: (450, 800) on 900x1600 becomes 375 667 in reference units.
        recorder.ScreenChanged(450, 800);
        recorder.ScreenChanged(900, 1600);
        recorder.PointerDown({450, 800});
        for (int i = 0; i < 7; ++i) recorder.FrameStepped();
        EXPECT_EQ(recorder.Frames(), 90 + 3 + 1 + 120 + 7);
    }  // closing finishes it
    // The clock line stands before "focus gained", so a replay has already moved the time when the
    // game hears of the return.
    const std::vector<std::string> expected{
        "# replay:",
        "#   tornado --headless",
        "clock =1766700000",
        "frames 90",
        PointerLine("press", {225, 400}),
        "frames 1",
        PointerLine("move", {230, 380}),
        PointerLine("move", {240, 370}),
        "frames 1",
        PointerLine("release", {240, 370}),
        PointerLine("move", {241, 371}),
        "frames 1",
        "key escape down",
        "frames 1",
        "key escape up",
        "focus lost",
        "frames 120",
        "clock +10",
        "focus gained",
        "focus gained",
        "# the screen is 900x1600 pixels from here",
        "press 375 667",  // the middle of the larger screen
        "frames 7",
        "quit",
    };
    EXPECT_EQ(RecordedLines(out.str()), expected) << out.str();
    for (const std::string& line : expected) {
        EXPECT_TRUE(app::ParseScriptLine(line).error.empty()) << line << ": " << app::ParseScriptLine(line).error;
    }
}

// A crash leaves the file as it was after the last input: a script that plays up to there.
TEST(SessionRecorderTest, EachInputIsInTheFileAsSoonAsItComes) {
    const std::filesystem::path file = tornado::test::ScratchPath("tornado-recorder") / "session.txt";
    std::filesystem::create_directories(file.parent_path());
    // Opens the file anew while the recorder still writes to it, so it sees only what has left the
    // stream's buffer.
    auto fileText = [&file] {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    {
        // Declared before the recorder and so destroyed after it: the recorder's destructor still
        // has an open stream.
        std::ofstream out(file);
        app::SessionRecorder recorder(out, 450, 800);
        recorder.ClockSet(5);
        for (int i = 0; i < 30; ++i) recorder.FrameStepped();
        recorder.PointerDown({1, 2});
        EXPECT_EQ(fileText(), "clock =5\nframes 30\n" + PointerLine("press", {1, 2}) + "\n");
        recorder.FrameStepped();
        recorder.Focus(false, 0);
        EXPECT_EQ(RecordedLines(fileText()).back(), "focus lost");
        recorder.Finish();
        recorder.PointerUp({1, 2});  // after the end: not written
    }
    EXPECT_EQ(RecordedLines(fileText()).back(), "quit");
    std::filesystem::remove_all(file.parent_path());
}

TEST(SessionRecorderTest, TheReplayCommandNamesTheSeedScreenAndTheWindowsStandIns) {
    app::Options plain;
    EXPECT_EQ(app::ReplayCommand(plain, 42, 450, 800),
              "tornado --headless --script FILE --save COPY_OF_THE_SAVE_FOLDER --seed 42 --window 450x800 "
              "--ads overlay --store sheet");
    app::Options chosen = app::ParseOptions({"--ads", "none", "--store", "decline", "--assets", "/a",
                                             "--render-scale", "0.7", "--record", "r.txt"})
                              .options;
    const std::string command = app::ReplayCommand(chosen, 7, 1080, 1920);
    EXPECT_NE(command.find("--seed 7 --window 1080x1920 --assets /a --ads none --ads overlay --store decline "
                           "--render-scale 0.7"),
              std::string::npos)
        << command;
    // The two --ads give the overlay with the readiness the window had.
    const app::Options replay = app::ParseOptions({"--headless", "--ads", "none", "--ads", "overlay"}).options;
    // The overlay given last keeps the adverts from being quiet, while the none before it still
    // shows in the readiness, Never.
    const app::AdvertChoice adverts = app::ChooseAdverts(replay);
    EXPECT_FALSE(adverts.quiet);
    EXPECT_EQ(adverts.readiness, publisher::AdReadiness::Never);
}

TEST(SessionRecorderTest, RecordingNeedsAWindowOfAPlayer) {
    // Refused are a headless run, a script, a missing file name and an empty one.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--record", "r.txt", "--headless"}, {"--record", "r.txt", "--script", "s.txt"}, {"--record"},
             {"--record", ""}}) {
        EXPECT_FALSE(app::ParseOptions(args).error.empty()) << args[0] << " " << args.size();
    }
    // The program says why and exits 2 before it opens anything.
    const std::filesystem::path scratch = tornado::test::ScratchPath("tornado-record-cli");
    std::filesystem::create_directories(scratch);
    const std::string command = std::string(TORNADO_BINARY) + " --record " + (scratch / "r.txt").string() +
                                " --headless 2>" + (scratch / "err.txt").string();
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code; WEXITSTATUS means something only if
    // WIFEXITED holds.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    std::ifstream errors(scratch / "err.txt");
    const std::string error((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
    EXPECT_NE(error.find("--record needs a window, not --headless"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(scratch / "r.txt"));
    std::filesystem::remove_all(scratch);

    const app::ParseResult good = app::ParseOptions({"--record", "r.txt", "--window", "900x1600", "--seed", "3"});
    EXPECT_TRUE(good.error.empty()) << good.error;
    EXPECT_EQ(good.options.recordFile, "r.txt");
}

// --- Replayed ------------------------------------------------------------------------------

struct FedInput {
    engine::Vec2 position, delta;
    bool down = false, held = false, up = false, escape = false;
    bool operator==(const FedInput&) const = default;
};

FedInput ReadFedInput() {
    const engine::Input& in = engine::Input::Instance();
    return {in.PointerPosition(), in.PointerDelta(), in.GetPointerDown(), in.GetPointer(), in.GetPointerUp(),
            in.GetKeyDown(engine::Key::Escape)};
}

class SessionReplayTest : public engine::test::FreshEngineTest {
protected:
    // The same size as the recorder's below, so that reference units turn back into the very
    // pixels that were fed live.
    void SetUp() override {
        FreshEngineTest::SetUp();
        engine::QuietSystemInfo& system = engine::Services::Instance().QuietSystemService();
        system.screenWidth = 450;
        system.screenHeight = 800;
    }
};

// A seeded jumble of clicks, drags, hovering, quick taps within one frame, keys and idle frames
// on whole and fractional pixels, fed to the input as a window does and recorded: replayed, the
// game reads the same input at every frame.
TEST_F(SessionReplayTest, TheRecordedScriptFeedsTheSameInputAtEveryFrame) {
    // With a fixed seed mt19937 gives the same numbers on every platform, so a failure can be
    // repeated.
    std::mt19937 random(20261225);
    auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };
    auto somewhere = [&random] {
        const auto x = static_cast<float>(random() % 901) / 2;  // 0 to 450 in halves
        const auto y = static_cast<float>(random() % 1601) / 2;
        return engine::Vec2{x, y};
    };
    std::ostringstream out;
    std::vector<FedInput> live;
    engine::Input& input = engine::Input::Instance();
    {
        app::SessionRecorder recorder(out, 450, 800);
        // Makes presses and releases alternate; Escape has no such guard, so repeated downs and
        // ups without a down can occur too.
        bool held = false;
        for (int frame = 0; frame < 3000; ++frame) {
            // About 60 frames in 100 have no event and the others 1 to 4, so a press and its
            // release can fall into one frame.
            const int events = chance(60) ? 0 : static_cast<int>(random() % 4) + 1;
            for (int e = 0; e < events; ++e) {
                const engine::Vec2 at = somewhere();
                if (chance(15)) {
                    const bool down = chance(50);
                    down ? input.KeyDown(engine::Key::Escape) : input.KeyUp(engine::Key::Escape);
                    recorder.Key(engine::Key::Escape, down);
                } else if (!held && chance(40)) {
                    input.PointerDown(at);
                    recorder.PointerDown(at);
                    held = true;
                } else if (held && chance(30)) {
                    input.PointerUp(at);
                    recorder.PointerUp(at);
                    held = false;
                } else {
                    input.PointerMove(at);
                    recorder.PointerMove(at);
                }
            }
            // The same order as in the replay's step: read, then end the frame. FrameStepped comes
            // after the frame's events, which places them before its frames line.
            live.push_back(ReadFedInput());
            input.EndFrame();
            recorder.FrameStepped();
        }
    }
    // The live run may end with the pointer or a key held; without the reset the replay would
    // start with it.
    engine::Input::Reset();

    std::vector<FedInput> replayed;
    app::ScriptHooks hooks;
    // Only step and print are hooked, as the recording holds nothing but pointer, key and frame
    // lines and the quit.
    hooks.step = [&replayed](float) {
        replayed.push_back(ReadFedInput());
        engine::Input::Instance().EndFrame();
    };
    std::string error;
    hooks.print = [&error](const std::string& line) { error = line; };
    app::ScriptDriver driver(RecordedLines(out.str()), hooks);
    ASSERT_EQ(driver.Run(), 0) << error;
    // The frames are paired by index below, so a lost or extra one would shift those after it and
    // could run past the shorter list.
    ASSERT_EQ(replayed.size(), live.size());
    // Where the mouse hovers while no press is active the game reads nothing, so the replay may
    // differ there; everything a frame with a press, a hold or a release reads must match.
    int compared = 0;
    // Escape and the held state are compared before the skip, so they have to match on hovering
    // and idle frames too.
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(replayed[i].escape, live[i].escape) << "frame " << i;
        EXPECT_EQ(replayed[i].held, live[i].held) << "frame " << i;
        if (!(live[i].down || live[i].held || live[i].up)) continue;
        ++compared;
        EXPECT_EQ(replayed[i].position, live[i].position) << "frame " << i;
        EXPECT_EQ(replayed[i].down, live[i].down) << "frame " << i;
        EXPECT_EQ(replayed[i].up, live[i].up) << "frame " << i;
        // On a press frame the delta holds the hovering before it, which nothing reads then.
        if (!live[i].down) {
            EXPECT_EQ(replayed[i].delta, live[i].delta) << "frame " << i;
        }
    }
    // Without enough pointer frames the loop would pass while having compared next to nothing.
    EXPECT_GT(compared, 500);
}

}  // namespace
