#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// The real game on a copy of its content with one file broken: whatever the file, the game starts,
// plays a short script through its main buttons and windows to the end, names the file in its log
// a few times (not once a frame) and exits cleanly.
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kShippedAssets = fs::path(TORNADO_TEST_ASSET_DIR) / ".." / ".." / "assets";

enum class Damage { Missing, Truncated, Garbage, WrongShape };

// Headless with the script; in an offscreen window with the script (atlas images load only where
// something draws); in an offscreen window for a number of frames, which is the one run that
// opens the audio device (sounds load only there).
enum class RunKind { Headless, WindowScript, WindowFrames };

struct BrokenFile {
    std::string file;  // under the asset folder
    Damage damage = Damage::Missing;
    RunKind run = RunKind::Headless;
    bool named = true;  // whether the log must name the file
    std::string standIn;  // a log text that says what is shown instead, when there is one
};

std::string DamageName(Damage damage) {
    switch (damage) {
        case Damage::Missing: return "Missing";
        case Damage::Truncated: return "Truncated";
        case Damage::Garbage: return "Garbage";
        case Damage::WrongShape: return "WrongShape";
    }
    return "Unknown";
}

void PrintTo(const BrokenFile& broken, std::ostream* out) { *out << broken.file << " " << DamageName(broken.damage); }

// gtest names allow letters, digits and underscores only.
std::string CaseName(const BrokenFile& broken) {
    std::string name = broken.file;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    if (broken.run == RunKind::WindowScript) name += "_Window";
    if (broken.run == RunKind::WindowFrames) name += "_WindowFrames";
    return name + "_" + DamageName(broken.damage);
}

// What the log calls the file: its path under the asset folder without the extension.
std::string LoggedName(const std::string& file) { return file.substr(0, file.find_last_of('.')); }

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Valid JSON whose every usual field has the wrong type: templates, layouts, atlases, animators,
// materials and prop layouts each meet a name, a list or a number where they expect another.
constexpr std::string_view kWrongShapeJson =
    R"({"name": 7, "children": {"a": 1}, "components": [1, null, {"class": 5}], "states": "none",)"
    R"( "parameters": 3, "sprites": {"x": []}, "texture": [], "frames": "x", "color": {}, "Items": 4,)"
    R"( "position": "up", "layers": [[]], "DefaultMoveSpeed": "fast"})";

// The same length of bytes from a fixed seed, so every run breaks the file the same way.
std::string GarbageLike(const std::string& original) {
    std::mt19937 generator(20260611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(std::max<size_t>(original.size(), 64), '\0');
    for (char& c : bytes) c = static_cast<char>(byte(generator));
    return bytes;
}

std::string Damaged(const std::string& original, Damage damage) {
    switch (damage) {
        case Damage::Truncated: return original.substr(0, original.size() / 3);
        case Damage::Garbage: return GarbageLike(original);
        case Damage::WrongShape: return std::string(kWrongShapeJson);
        case Damage::Missing: break;
    }
    return {};
}

// A folder that reads like the shipped assets except for one file (or folder): every other entry
// along the way is a link to the original, so a case writes a few links and the broken file only.
void MakeBrokenCopy(const fs::path& shipped, const fs::path& copy, const BrokenFile& broken) {
    const fs::path relative(broken.file);
    fs::path from = shipped;
    fs::path to = copy;
    for (auto part = relative.begin(); part != relative.end(); ++part) {
        fs::create_directories(to);
        for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
            if (entry.path().filename() == *part) continue;
            fs::create_symlink(fs::absolute(entry.path()), to / entry.path().filename());
        }
        from /= *part;
        to /= *part;
    }
    if (broken.damage == Damage::Missing) return;
    std::ofstream out(to, std::ios::binary);
    out << Damaged(ReadAll(from), broken.damage);
}

// Taps by screen position (reference units, origin at the bottom-left), not by node path: a
// broken window layout has no nodes to name, and a tap on nothing must not stop the script. The
// intact run below proves each tap lands on its button.
constexpr std::string_view kPlayScript = R"(wait 1.5
# the first floor's unlock button
drag 606 442 606 442 0.02
wait 2
state
# the spin wheel, then its close button
drag 661 1128 661 1128 0.02
wait 0.6
state
drag 685 1165 685 1165 0.02
wait 0.5
# the research window, then its close button
drag 661 988 661 988 0.02
wait 0.8
state
drag 705 1155 705 1155 0.02
wait 0.5
# the tornado's strengthen panel
drag 605 790 605 790 0.02
wait 0.5
state
# the shop, then its close button
drag 89 1128 89 1128 0.02
wait 0.6
state
drag 694 1139 694 1139 0.02
wait 0.5
# the settings, then its close button
drag 684 1256 684 1256 0.02
wait 0.6
state
drag 685 1135 685 1135 0.02
wait 0.5
state
)";

constexpr int kWindowFrames = 300;

struct BrokenRunResult {
    int exitCode = -1;
    std::vector<json> lines;
    std::string output;
    std::string errors;
    std::string log;
};

class BadContentRun {
public:
    explicit BadContentRun(const fs::path& scratch) : scratch_(scratch) {}

    BrokenRunResult Play(const fs::path& assets, RunKind kind) const {
        const fs::path script = scratch_ / "play.txt";
        std::ofstream(script) << kPlayScript;
        std::string command;
        if (kind != RunKind::Headless) {
            // The GL driver keeps a few allocations to the end of the process that are not ours.
            command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ";
        }
        command += std::string(TORNADO_BINARY) + " --seed 5 --assets " + assets.string() + " --save " +
                   (scratch_ / "save").string();
        if (kind == RunKind::Headless) command += " --headless --script " + script.string();
        if (kind == RunKind::WindowScript) command += " --window 225x400 --script " + script.string();
        if (kind == RunKind::WindowFrames) command += " --window 225x400 --frames " + std::to_string(kWindowFrames);
        command += " >" + (scratch_ / "stdout.txt").string() + " 2>" + (scratch_ / "stderr.txt").string();
        const int status = std::system(command.c_str());
        BrokenRunResult run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.output = ReadAll(scratch_ / "stdout.txt");
        run.errors = ReadAll(scratch_ / "stderr.txt");
        run.log = ReadAll(scratch_ / "save" / "tornado.log");
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);) run.lines.push_back(json::parse(line, nullptr, false));
        return run;
    }

private:
    fs::path scratch_;
};

size_t LinesNaming(const std::string& log, const std::string& name) {
    size_t count = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(name) != std::string::npos) ++count;
    }
    return count;
}

// How often the most frequent warning or error line of the log occurs.
size_t MostRepeatedLine(const std::string& log) {
    std::map<std::string, size_t> counts;
    size_t most = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("ERROR") || line.starts_with("WARNING")) most = std::max(most, ++counts[line]);
    }
    return most;
}

std::vector<std::string> OpenedWindows(const std::vector<json>& lines) {
    std::vector<std::string> opened;
    for (const json& line : lines) {
        if (!line.is_object() || !line.contains("windows")) continue;
        for (const json& window : line["windows"]) opened.push_back(window.get<std::string>());
    }
    return opened;
}

class BadContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name holds slashes; one folder per case all the same.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("tornado-bad-content-") + info->test_suite_name() + "." + info->name() + "-" +
                           std::to_string(getpid());
        std::replace(name.begin(), name.end(), '/', '_');
        scratch = fs::temp_directory_path() / name;
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override { fs::remove_all(scratch); }

    fs::path scratch;
};

// A machine without GL cannot run the windowed cases at all.
bool NoWindowHere(const BrokenRunResult& run, RunKind kind) {
    return kind != RunKind::Headless && run.errors.find("cannot open an OpenGL 3.3 window") != std::string::npos;
}

// A run that every case must pass: a clean exit, no sanitizer report, and for a script every
// line played (no fatal line, the last state printed at the script's end).
void ExpectCleanRun(const BrokenRunResult& run, RunKind kind) {
    EXPECT_EQ(run.exitCode, 0) << run.errors.substr(0, 4000) << "\n" << run.output.substr(0, 2000);
    EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << run.errors.substr(0, 4000);
    EXPECT_EQ(run.errors.find("runtime error"), std::string::npos) << run.errors.substr(0, 4000);
    if (kind == RunKind::WindowFrames) return;
    ASSERT_FALSE(run.lines.empty()) << run.errors.substr(0, 4000);
    for (const json& line : run.lines) EXPECT_FALSE(line.is_object() && line.contains("fatal")) << line.dump();
    EXPECT_TRUE(run.lines.back().is_object() && run.lines.back().contains("state")) << run.output;
}

TEST_F(BadContentTest, TheIntactContentOpensEveryWindowTheScriptTaps) {
    const BrokenRunResult run = BadContentRun(scratch).Play(kShippedAssets, RunKind::Headless);
    ExpectCleanRun(run, RunKind::Headless);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.front()["floors"][0], 1) << "the first tap unlocks the first floor";
    const std::vector<std::string> opened = OpenedWindows(run.lines);
    for (const std::string window : {"SpinWindow", "UpgradeWindow", "ShopWindow", "SettingWindow"}) {
        EXPECT_NE(std::find(opened.begin(), opened.end(), window), opened.end()) << window << "\n" << run.output;
    }
    EXPECT_EQ(run.lines.back()["windows"].size(), 2u) << "every window the script opened is closed again: "
                                                       << run.lines.back().dump();
}

class BrokenFileTest : public BadContentTest, public ::testing::WithParamInterface<BrokenFile> {};

// Each line that names the broken file is one report; a report every frame would be hundreds.
constexpr size_t kMostReports = 6;
// A complaint that comes back every frame or every object shows as one line many times over;
// a few dozen is what setting a missing sprite on each of the windows' images gives.
constexpr size_t kMostRepeats = 40;

TEST_P(BrokenFileTest, TheGamePlaysOnAndNamesTheFileAFewTimes) {
    const BrokenFile& broken = GetParam();
    const fs::path assets = scratch / "assets";
    MakeBrokenCopy(kShippedAssets, assets, broken);
    const BrokenRunResult run = BadContentRun(scratch).Play(assets, broken.run);
    if (NoWindowHere(run, broken.run)) GTEST_SKIP() << "no offscreen GL window here";
    ExpectCleanRun(run, broken.run);
    const size_t reports = LinesNaming(run.log, LoggedName(broken.file));
    if (broken.named) {
        EXPECT_GE(reports, 1u) << "the log names the broken file\n" << run.log.substr(0, 6000);
    }
    EXPECT_LE(reports, kMostReports) << run.log.substr(0, 6000);
    EXPECT_LE(MostRepeatedLine(run.log), kMostRepeats) << run.log.substr(0, 6000);
    if (!broken.standIn.empty()) {
        EXPECT_NE(run.log.find(broken.standIn), std::string::npos) << run.log.substr(0, 6000);
    }
}

BrokenFile Break(const std::string& file, Damage damage, RunKind run = RunKind::Headless) {
    BrokenFile broken;
    broken.file = file;
    broken.damage = damage;
    broken.run = run;
    return broken;
}

std::vector<BrokenFile> EveryDamage(const std::string& file, RunKind run = RunKind::Headless) {
    return {Break(file, Damage::Missing, run), Break(file, Damage::Truncated, run), Break(file, Damage::Garbage, run),
            Break(file, Damage::WrongShape, run)};
}

std::vector<BrokenFile> BinaryDamage(const std::string& file, RunKind run) {
    return {Break(file, Damage::Missing, run), Break(file, Damage::Truncated, run), Break(file, Damage::Garbage, run)};
}

std::vector<BrokenFile> ContentCases() {
    std::vector<BrokenFile> cases;
    auto add = [&cases](std::vector<BrokenFile> more) { cases.insert(cases.end(), more.begin(), more.end()); };
    add(EveryDamage("Prefab/World/World_1.json"));
    add(EveryDamage("Prefab/Camera/CameraRig.json"));
    add(EveryDamage("Prefab/Item/Item_1_1.json"));
    add(EveryDamage("ui/Win_MainWindow.json"));
    add(EveryDamage("ui/Win_SpinWindow.json"));
    add(EveryDamage("Anim/Carmea_1.json"));
    add(EveryDamage("Anim/UiPunch.json"));
    add(EveryDamage("Atlas/UI.json"));
    add(EveryDamage("Atlas/UI.json", RunKind::WindowScript));
    add(BinaryDamage("Atlas/UI.png", RunKind::WindowScript));
    add(EveryDamage("Materials/Skybox_LV1.json"));
    add(EveryDamage("JsonData/MainScene/World_1000/Items_0/Level_1.json"));
    add(EveryDamage("JsonData/MainScene/ItemMoveMgr.json"));
    // Headless the sound is only looked for, never decoded.
    cases.push_back(Break("Sound/click.wav", Damage::Missing));
    add(BinaryDamage("Sound/bgm.wav", RunKind::WindowFrames));
    for (BrokenFile& broken : cases) {
        // A wave cut short plays what it has, as a download cut short would: nothing to report.
        if (broken.file == "Sound/bgm.wav" && broken.damage == Damage::Truncated) broken.named = false;
        // Without its atlas or its picture a sprite is drawn as a plain square in its colour.
        if (broken.file.starts_with("Atlas/UI") && broken.run == RunKind::WindowScript) broken.standIn = "not found; drawing";
    }
    return cases;
}

// Every table the game ships, so a new table is covered when it is added.
std::vector<BrokenFile> TableCases() {
    std::vector<std::string> tables;
    for (const fs::directory_entry& entry : fs::directory_iterator(kShippedAssets / "refdata")) {
        if (entry.path().extension() == ".txt") tables.push_back("refdata/" + entry.path().filename().string());
    }
    std::sort(tables.begin(), tables.end());
    std::vector<BrokenFile> cases;
    for (const std::string& table : tables) {
        cases.push_back(Break(table, Damage::Garbage));
        cases.push_back(Break(table, Damage::Missing));
    }
    return cases;
}

// A whole folder gone: every file in it is missed, each named once, and the game still plays.
class MissingFolderTest : public BadContentTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(MissingFolderTest, TheGamePlaysOnWithoutAnyOfIt) {
    const BrokenFile& broken = GetParam();
    const fs::path assets = scratch / "assets";
    MakeBrokenCopy(kShippedAssets, assets, broken);
    const BrokenRunResult run = BadContentRun(scratch).Play(assets, broken.run);
    if (NoWindowHere(run, broken.run)) GTEST_SKIP() << "no offscreen GL window here";
    ExpectCleanRun(run, broken.run);
    EXPECT_GE(LinesNaming(run.log, broken.file + "/"), 1u) << run.log.substr(0, 6000);
    EXPECT_LE(MostRepeatedLine(run.log), kMostRepeats) << run.log.substr(0, 6000);
}

std::vector<BrokenFile> FolderCases() {
    std::vector<BrokenFile> cases;
    for (const char* folder : {"Anim", "Atlas", "JsonData", "Materials", "Prefab", "Sound", "refdata", "ui"}) {
        cases.push_back(Break(folder, Damage::Missing));
    }
    cases.push_back(Break("Atlas", Damage::Missing, RunKind::WindowScript));
    cases.push_back(Break("ui", Damage::Missing, RunKind::WindowScript));
    cases.push_back(Break("Sound", Damage::Missing, RunKind::WindowFrames));
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Folders, MissingFolderTest, ::testing::ValuesIn(FolderCases()),
                         [](const ::testing::TestParamInfo<BrokenFile>& info) { return CaseName(info.param); });
INSTANTIATE_TEST_SUITE_P(Content, BrokenFileTest, ::testing::ValuesIn(ContentCases()),
                         [](const ::testing::TestParamInfo<BrokenFile>& info) { return CaseName(info.param); });
INSTANTIATE_TEST_SUITE_P(Tables, BrokenFileTest, ::testing::ValuesIn(TableCases()),
                         [](const ::testing::TestParamInfo<BrokenFile>& info) { return CaseName(info.param); });

}  // namespace
