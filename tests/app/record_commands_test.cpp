/*
 * Checks the script commands that carry raw input and clock settings at three depths: as text, in
 * the script driver and in the real game. The parsing tests take single lines through
 * ParseScriptLine and need either the exact command or a fitting reason for refusal. The driver
 * tests run lines through hooks that read the global Input once a frame and step a clock held by
 * the fixture, so the expected values show which frame received which command. The last test plays
 * one script twice as a whole game and compares the two saves row by row.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/GameRun.h"

#include "app/DesktopSystemInfo.h"
#include "app/ScriptDriver.h"
#include "app/ScriptInput.h"
#include "engine/Input.h"
#include "engine/services/Services.h"
#include "support/FreshEngineTest.h"

namespace {

using Kind = app::ScriptCommand::Kind;

// --- Parsing -------------------------------------------------------------------------------

TEST(RecordCommandsParseTest, RawInputAndClockLinesParseOrAreRefusedWithAReason) {
    struct Case {
        std::string line;
        bool good;
        Kind kind;
        app::ReferencePoint at;
    };
    // The good lines cover negative, exponent and full-precision numbers and a trailing comment;
    // the refused ones a missing or extra number, a word, nan, inf and a leading plus.
    const std::vector<Case> cases{
        {"press 375 667", true, Kind::Press, {375, 667}},
        {"move -1.5 2e3", true, Kind::Move, {-1.5, 2000}},
        {"release 0 1334 # the last frame", true, Kind::Release, {0, 1334}},
        {"press 0.1 383.33333333333331", true, Kind::Press, {0.1, 383.33333333333331}},
        {"press", false, Kind::Press, {}},
        {"press 1", false, Kind::Press, {}},
        {"press 1 2 3", false, Kind::Press, {}},
        {"move a 2", false, Kind::Move, {}},
        {"move nan 2", false, Kind::Move, {}},
        {"release 1 inf", false, Kind::Release, {}},
        {"release +1 2", false, Kind::Release, {}},
    };
    for (const Case& c : cases) {
        const app::ParsedLine parsed = app::ParseScriptLine(c.line);
        if (!c.good) {
            EXPECT_FALSE(parsed.command) << c.line;
            EXPECT_NE(parsed.error.find("needs X Y in reference units"), std::string::npos)
                << c.line << ": " << parsed.error;
            continue;
        }
        ASSERT_TRUE(parsed.command) << c.line << ": " << parsed.error;
        EXPECT_EQ(parsed.command->kind, c.kind) << c.line;
        EXPECT_EQ(parsed.command->point, c.at) << c.line;
    }
}

// The key and clock tables share one pattern: has_value must equal the expected verdict, a refused
// line must carry an error that begins with the right words, and only an accepted one is looked
// into.
TEST(RecordCommandsParseTest, KeysAndClockSettingsParseOrAreRefused) {
    struct KeyCase {
        std::string line;
        bool good;
        engine::Key key;
        bool down;
    };
    for (const KeyCase& c : std::vector<KeyCase>{{"key escape down", true, engine::Key::Escape, true},
                                                 {"key back up", true, engine::Key::Back, false},
                                                 {"key return down", true, engine::Key::Return, true},
                                                 {"key up up", true, engine::Key::Up, false},
                                                 {"key escape", false, {}, false},
                                                 {"key esc down", false, {}, false},
                                                 {"key escape sideways", false, {}, false},
                                                 {"key escape down now", false, {}, false}}) {
        const app::ParsedLine parsed = app::ParseScriptLine(c.line);
        ASSERT_EQ(parsed.command.has_value(), c.good) << c.line << ": " << parsed.error;
        if (!c.good) {
            EXPECT_EQ(parsed.error.rfind("key needs", 0), 0u) << parsed.error;
            continue;
        }
        EXPECT_EQ(parsed.command->kind, Kind::Key);
        EXPECT_EQ(parsed.command->key, c.key) << c.line;
        EXPECT_EQ(parsed.command->keyDown, c.down) << c.line;
    }
    struct ClockCase {
        std::string line;
        bool good;
        int64_t seconds;
    };
    // The seconds run from 0 to 253402300799, both included; one more is refused, as are signs,
    // fractions and an empty value. The upper end does not fit 32 bits, hence int64_t.
    for (const ClockCase& c : std::vector<ClockCase>{{"clock =1766700000", true, 1766700000},
                                                     {"clock =0", true, 0},
                                                     {"clock =253402300799", true, 253402300799},
                                                     {"clock =253402300800", false, 0},
                                                     {"clock =-5", false, 0},
                                                     {"clock =1.5", false, 0},
                                                     {"clock =", false, 0},
                                                     {"clock =+5", false, 0}}) {
        const app::ParsedLine parsed = app::ParseScriptLine(c.line);
        ASSERT_EQ(parsed.command.has_value(), c.good) << c.line << ": " << parsed.error;
        if (!c.good) {
            EXPECT_EQ(parsed.error.rfind("clock =SECONDS needs", 0), 0u) << parsed.error;
            continue;
        }
        EXPECT_TRUE(parsed.command->setClock);
        EXPECT_EQ(parsed.command->seconds, c.seconds);
    }
    // Without the equals sign the number is a move from the current time, not a time to set.
    EXPECT_FALSE(app::ParseScriptLine("clock +5").command->setClock);
}

// Every whole and half pixel of a row and of a column, written in reference units as text,
// reads back onto the very pixel: a recorded tap lands where the player's did.
TEST(RecordCommandsParseTest, ReferenceUnitsMapBackOntoEveryPixel) {
    struct Screen {
        int width, height;
    };
    // 1500x2668 is exactly twice the reference, the others scale by fractions, and on 3x5 a single
    // pixel spans 250 units or more.
    for (const Screen screen : {Screen{450, 800}, Screen{1080, 1920}, Screen{720, 1280}, Screen{451, 799},
                                Screen{1500, 2668}, Screen{3, 5}}) {
        // One loop covers both directions: it runs along the longer side, and the shorter one is
        // clamped at its end. On 450x800 twice goes up to 1600, and x stays at 450 from twice =
        // 900 on.
        const int most = std::max(screen.width, screen.height);
        int misses = 0;
        for (int twice = 0; twice <= 2 * most; ++twice) {
            const float pixel = static_cast<float>(twice) / 2;
            const engine::Vec2 screenPoint{std::min(pixel, static_cast<float>(screen.width)),
                                           std::min(pixel, static_cast<float>(screen.height))};
            const app::ReferencePoint reference = app::ScreenToReference(screenPoint, screen.width, screen.height);
            // The point goes through NumberText and the parser, as in a recorded file, so digits
            // lost in the text would show up as a miss.
            const app::ParsedLine parsed =
                app::ParseScriptLine("press " + app::NumberText(reference.x) + " " + app::NumberText(reference.y));
            ASSERT_TRUE(parsed.command) << parsed.error;
            const engine::Vec2 back = app::ReferenceToScreen(parsed.command->point, screen.width, screen.height);
            if (back != screenPoint) ++misses;
        }
        EXPECT_EQ(misses, 0) << screen.width << "x" << screen.height;
    }
}

// --- Driving -------------------------------------------------------------------------------

// What the game reads from the input in one frame.
struct FrameInput {
    engine::Vec2 position, delta;
    bool down = false, held = false, up = false, escapeDown = false, escapeUp = false;
    bool operator==(const FrameInput&) const = default;
};

// Has to be called before Input::EndFrame, which clears the frame's delta and its down and up
// edges.
FrameInput ReadFrameInput() {
    const engine::Input& in = engine::Input::Instance();
    return {in.PointerPosition(), in.PointerDelta(),           in.GetPointerDown(),
            in.GetPointer(),      in.GetPointerUp(),           in.GetKeyDown(engine::Key::Escape),
            in.GetKeyUp(engine::Key::Escape)};
}

class RecordCommandsDriverTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        engine::QuietSystemInfo& system = engine::Services::Instance().QuietSystemService();
        system.screenWidth = 1500;  // twice the reference size
        system.screenHeight = 2668;
    }

    // Runs the lines; what each frame read, in order.
    std::vector<FrameInput> Run(const std::vector<std::string>& lines) {
        std::vector<FrameInput> frames;
        app::ScriptHooks hooks;
        // Stands in for one game frame, and the order matters: the input is read before EndFrame
        // wipes it, and the clock is noted after FrameStepped has counted the frame, so
        // clockSeen[n] is the time after n + 1 frames.
        hooks.step = [&frames, this](float) {
            frames.push_back(ReadFrameInput());
            engine::Input::Instance().EndFrame();
            clock.FrameStepped();
            clockSeen.push_back(clock.UtcNowSeconds());
        };
        hooks.advanceClock = [this](int64_t s) { clock.AdvanceClock(s); };
        hooks.setClock = [this](int64_t t) { clock.SetClock(t); };
        hooks.print = [this](const std::string& line) { printed.push_back(line); };
        app::ScriptDriver driver(lines, hooks);
        status = driver.Run();
        return frames;
    }

    app::DesktopSystemInfo clock;
    std::vector<int64_t> clockSeen;  // after each frame
    std::vector<std::string> printed;
    int status = -1;
};

TEST_F(RecordCommandsDriverTest, RawInputFeedsTheNextFrameInOrder) {
    // Five frames in all: 2 + 1 + 1 + 1. The wait of 0 adds none and leaves the commands queued
    // before it for the frame that follows.
    const std::vector<FrameInput> frames = Run({
        "press 100 200", "move 110 190", "frames 2",             // down and a first step of the drag
        "move 130 190", "frames 1",                              // held, moving
        "release 130 190", "move 140 180", "key escape down",    // up, then the mouse goes on
        "wait 0", "frames 1", "key escape up", "frames 1",
        "press 1 1",                                             // no frame follows: never fed
    });
    ASSERT_EQ(status, 0) << (printed.empty() ? "" : printed.back());
    ASSERT_EQ(frames.size(), 5u);
    // Press and move share this frame, so it reads the press together with the end point (110,
    // 190) doubled, and the delta since the press, (10, -10) doubled.
    EXPECT_EQ(frames[0], (FrameInput{{220, 380}, {20, -20}, true, true, false, false, false}));
    EXPECT_EQ(frames[1], (FrameInput{{220, 380}, {0, 0}, false, true, false, false, false}));
    EXPECT_EQ(frames[2], (FrameInput{{260, 380}, {40, 0}, false, true, false, false, false}));
    // The move after the release still belongs to this frame: the pointer is up at the moved
    // position, with a delta of (140 - 130) * 2 = 20 and (180 - 190) * 2 = -20.
    EXPECT_EQ(frames[3], (FrameInput{{280, 360}, {20, -20}, false, false, true, true, false}));
    EXPECT_EQ(frames[4], (FrameInput{{280, 360}, {0, 0}, false, false, false, false, true}));
    EXPECT_FALSE(engine::Input::Instance().GetPointer());
}

TEST_F(RecordCommandsDriverTest, ASetClockMovesOneSecondEverySixtyFramesAndTakesMoves) {
    // The frames add up to 59 + 1 + 1 + 120 = 181. Index 61 is the first frame after the clock was
    // set to 100; the last one ends 120 frames after the setting, which gives 102.
    Run({"clock =1766700000", "frames 59", "frames 1", "clock +5", "frames 1", "clock =100", "frames 120"});
    ASSERT_EQ(status, 0);
    ASSERT_EQ(clockSeen.size(), 181u);
    EXPECT_EQ(clockSeen[58], 1766700000);  // after 59 frames
    EXPECT_EQ(clockSeen[59], 1766700001);  // after 60
    EXPECT_EQ(clockSeen[60], 1766700006);  // moved ahead 5 s
    EXPECT_EQ(clockSeen[61], 100);         // set again: the move is forgotten
    EXPECT_EQ(clockSeen.back(), 102);
}

// --- The real game -------------------------------------------------------------------------

using SaveRows = std::map<std::string, std::string>;

SaveRows ReadSaveRows(const std::filesystem::path& folder) {
    SaveRows rows;
    sqlite3* db = nullptr;
    // On failure sqlite may still hand out a handle, which has to be closed too; the caller sees
    // an empty map.
    if (sqlite3_open_v2((folder / "save.db").string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM kv", -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            auto column = [statement](int i) {
                // A SQL NULL comes as a null pointer, from which a std::string must not be built.
                // The text is copied because the next step or the finalize ends its life.
                const unsigned char* text = sqlite3_column_text(statement, i);
                return text ? std::string(reinterpret_cast<const char*>(text)) : std::string("NULL");
            };
            // The kind is part of the value, so the same text stored under another kind counts as
            // a difference.
            rows[column(0)] = column(1) + ":" + column(2);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

class RecordCommandsGameTest : public tornado::test::ScriptRunTest {};

// With the clock set, everything a run saves follows from its script and seed, the times it
// stores included: two runs a wall-clock moment apart leave the same save, value by value.
TEST_F(RecordCommandsGameTest, ASetClockMakesTheSavedTimesFollowFromTheScript) {
    const std::filesystem::path script = scratch / "play.txt";
    // The waits of 1.5, 2 and 1 take 90, 120 and 60 frames, and frames 600 its own count; with 2
    // for the tap that is 872 frames, or 14 whole seconds. The expected OfflineDate is thus
    // 1766700014.
    std::ofstream(script) << "clock =1766700000\n"
                             "wait 1.5\n"
                             "tap Win_MainWindow/Root/UpgradePanel/BG/Scroll View/Content/Item_1/btnUnlock\n"
                             "wait 2\n"
                             "focus lost\n"
                             "frames 600\n"  // ten seconds away, the frames going on
                             "focus gained\n"
                             "wait 1\n";
    SaveRows saves[2];
    for (int run = 0; run < 2; ++run) {
        // Each run has a folder of its own, so the second cannot start from the save the first one
        // left.
        const std::filesystem::path folder = scratch / ("run" + std::to_string(run));
        std::filesystem::create_directories(folder);
        const tornado::test::GameRun played = tornado::test::PlayHeadless(script, folder / "save", folder, 5);
        ASSERT_EQ(played.exitCode, 0) << played.rawOutput;
        saves[run] = ReadSaveRows(folder / "save");
    }
    // An unreadable save gives an empty map, and two of those would compare equal.
    ASSERT_FALSE(saves[0].empty());
    EXPECT_EQ(saves[0], saves[1]);
    // The quit is stored as the time of leaving: the set clock and the frames before it.
    EXPECT_EQ(saves[0]["OfflineDate"], "string:" + std::to_string(1766700000 + (90 + 2 + 120 + 600 + 60) / 60));
}

}  // namespace
