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
