#pragma once

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Singleton.h"
#include "support/ScratchDir.h"

namespace tornado::test {

// What one run of the real program printed: its exit status and its output, one JSON value per
// line (a line that is not JSON is kept as a discarded value, so callers can flag it).
struct GameRun {
    int exitCode = -1;
    std::vector<nlohmann::json> lines;
    std::string rawOutput;
};

// Runs the game headless with the script on the save folder; its output and errors go to files
// in `scratch`.
inline GameRun PlayHeadless(const std::filesystem::path& script, const std::filesystem::path& saveDir,
                            const std::filesystem::path& scratch, uint64_t seed = 11) {
    const std::filesystem::path out = scratch / "stdout.txt";
    const std::string command = std::string(TORNADO_BINARY) + " --headless --seed " + std::to_string(seed) +
                                " --script " + script.string() + " --save " + saveDir.string() + " >" +
                                out.string() + " 2>" + (scratch / "stderr.txt").string();
    const int status = std::system(command.c_str());
    GameRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    run.rawOutput = text.str();
    std::istringstream lines(run.rawOutput);
    for (std::string line; std::getline(lines, line);) run.lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return run;
}

// A test that plays the real program: a scratch folder of its own for the script, the save and
// the output, and no singleton left behind by what the test read in-process.
class ScriptRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = ScratchPath("tornado-script-run");
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
    }
    void TearDown() override {
        engine::SingletonRegistry::ResetAll();
        std::filesystem::remove_all(scratch);
    }

    std::filesystem::path scratch;
};

// A script of the test content by its file name.
inline std::filesystem::path TestScript(const std::string& name) {
    return std::filesystem::path(TORNADO_TEST_ASSET_DIR) / "scripts" / name;
}

}  // namespace tornado::test
