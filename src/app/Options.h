#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    long frames = -1;  // -1: run until asked to quit
    std::string saveDir;  // empty: the per-user data folder
    std::string assetDir;  // empty: the built-in default
    std::optional<uint64_t> seed;
    std::string scriptFile;  // empty: played by a person
    std::string screenshotFile;  // written after the last frame of a windowed run; empty: none
    // Whether the stand-in advert service has adverts ready; unset: its default.
    std::optional<bool> advertsReady;
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty on success
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();
// $XDG_DATA_HOME/tornado, else ~/.local/share/tornado, else ./save.
std::string DefaultSaveDir();

}  // namespace app
