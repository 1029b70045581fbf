#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "publisher/OverlayAdverts.h"
#include "publisher/StoreSheetPurchases.h"

namespace app {

struct Options {
    bool headless = false;
    long frames = -1;  // -1: run until asked to quit
    std::string saveDir;  // empty: the per-user data folder
    std::string assetDir;  // empty: the built-in default
    std::optional<uint64_t> seed;
    std::string scriptFile;  // empty: played by a person
    std::string screenshotFile;  // written after the last frame of a windowed run; empty: none
    // A windowed session's input written there as a play script that replays it headless; empty: none.
    std::string recordFile;
    // The window's size in pixels (--window WxH): portrait, as on a phone.
    int windowWidth = 450;
    int windowHeight = 800;
    // The scene's render scale on windows below 1080x1920 (--render-scale S, 0 < S <= 1). A
    // desktop is always fast enough for the full size; 0.7 shows what a slow phone renders.
    float renderScale = 1.0f;
    // Whether adverts are always ready or never; unset: ready but for a cool-down after each one.
    std::optional<bool> advertsReady;
    // Adverts play in the overlay even in a script or headless (--ads overlay).
    bool advertsOverlay = false;
    // How the store answers a purchase (--store approve|decline|pending|sheet); unset: see
    // ChooseStoreAnswer.
    std::optional<publisher::StoreAnswer> storeAnswer;
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty on success
};

ParseResult ParseOptions(const std::vector<std::string>& args);

// Which advert stand-in the program installs. A player's window plays adverts in the overlay. A
// run that nobody watches (a script, or headless) gets the quiet stand-in, which answers at once,
// so a script never stands behind an overlay that only a tap would close, and a script plays the
// same headless as in a window; --ads overlay puts the overlay there too, for a script to close.
struct AdvertChoice {
    bool quiet = false;
    publisher::AdReadiness readiness = publisher::AdReadiness::AfterCoolDown;
};
AdvertChoice ChooseAdverts(const Options& options);

// How the desktop store answers. A player's window shows the purchase sheet. A run that nobody
// watches approves at once, as the quiet store did, but through the same ledger a player's
// purchases go through: a script is never stopped by a sheet only a tap would close, plays the
// same headless as in a window, and its purchases are granted once like a player's. --store sheet
// puts the sheet there too, for a script to tap.
publisher::StoreAnswer ChooseStoreAnswer(const Options& options);

std::string Usage();
// $XDG_DATA_HOME/tornado, else ~/.local/share/tornado, else ./save.
std::string DefaultSaveDir();

}  // namespace app
