/*
 * Turns the command line into the options of a run and settles what follows from choices left
 * open. ParseOptions reads the arguments left to right, returning at the first one it can't use,
 * then checks the combinations. It reports through the result's error text, so callers must look
 * at that before they use the options. ChooseAdverts and ChooseStoreAnswer take the options
 * afterwards and derive the advert and store behaviour, both treating a headless or scripted run
 * as one with nobody there to answer.
 */
#include "app/Options.h"

#include <cstdlib>
#include <string_view>

#include "app/ParseNumber.h"

namespace app {

namespace {

// fuzz/fuzz_options.cpp checks accepted sizes against its own copy of this number, so a change
// here has to be made there too.
constexpr int kLargestWindowSide = 8192;

// "1080x1920": two whole numbers from 1 to the largest side.
bool ParseWindowSize(std::string_view text, int& width, int& height) {
    const size_t cross = text.find('x');
    if (cross == std::string_view::npos) return false;
    int w = 0;
    int h = 0;
    // For "1080x1920" the first 'x' is at 4, which gives "1080" and "1920". Both go into locals,
    // so a refused size leaves the caller's width and height as they were.
    if (!ParseNumber(text.substr(0, cross), w) || !ParseNumber(text.substr(cross + 1), h)) return false;
    if (w < 1 || h < 1 || w > kLargestWindowSide || h > kLargestWindowSide) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

// The ranges and defaults told here are written by hand and ParseOptions enforces its own, so a
// new option or limit has to be changed in both.
std::string Usage() {
    return "usage: tornado [--headless] [--frames N | --script FILE] [--save DIR] [--seed S] [--assets DIR]\n"
           "               [--ads ready|none|overlay] [--store approve|decline|pending|sheet] [--window WxH]\n"
           "               [--screenshot FILE] [--render-scale S] [--record FILE]\n"
           "  --headless    run without a window (fixed 60 Hz frames)\n"
           "  --frames N    stop after N frames\n"
           "  --save DIR    keep the saved game (save.db) in DIR\n"
           "  --seed S      seed the random generator with S\n"
           "  --assets DIR  read the game's content from DIR\n"
           "  --script FILE play the commands in FILE, printing one JSON line per result; FILE -\n"
           "                reads them from standard input and answers each line at once\n"
           "  --ads WHICH   adverts always ready (ready) or never (none); overlay: played in the\n"
           "                overlay also in a script or headless, where they otherwise answer at once\n"
           "  --store WHICH purchases answered without the store sheet: approve, decline or pending\n"
           "                (settled at the next start); sheet: the sheet also in a script or headless,\n"
           "                where purchases are otherwise approved at once\n"
           "  --window WxH  the window's size in pixels (450x800 unless given; 1080x1920 for a phone's);\n"
           "                headless, the screen size the game lays out for\n"
           "  --screenshot FILE  with --frames N in a window: write the last frame as a PNG\n"
           "  --render-scale S   the scene's scale (0 < S <= 1) on windows below 1080x1920; 1 unless\n"
           "                given (0.7 renders as a slow phone does)\n"
           "  --record FILE in a window: write the session's input (taps, drags, keys, focus and the\n"
           "                frames between them) to FILE as a play script that replays it headless\n"
           "                (the command is in its first lines); while recording, every displayed\n"
           "                frame steps the game by exactly 1/60 s and the clock moves with the frames\n"
           "  --help        show this text\n";
}

// A repeated --window or --frames takes the later value. --help does not stop the reading, so a
// bad argument after it still sets the error.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i onto the value, and the loop's own ++i then moves past it. The next argument is
        // taken whatever it looks like: "--save --headless" stores "--headless" as the folder and
        // leaves the run in a window.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            r.options.headless = true;
        } else if (a == "--help" || a == "-h") {
            r.options.help = true;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            // A negative count is refused because the checks after the loop read it as "no frame
            // limit given"; 0 counts as given.
            if (!ParseNumber(v, r.options.frames) || r.options.frames < 0) {
                r.error = "--frames needs a whole number of 0 or more, not '" + v + "'";
                return r;
            }
        } else if (a == "--seed") {
            if (!value(v)) return r;
            uint64_t seed = 0;
            if (!ParseNumber(v, seed)) {
                r.error = "--seed needs a whole number of 0 or more, not '" + v + "'";
                return r;
            }
            r.options.seed = seed;
        } else if (a == "--save") {
            if (!value(r.options.saveDir)) return r;
        } else if (a == "--assets") {
            if (!value(r.options.assetDir)) return r;
        } else if (a == "--script") {
            if (!value(r.options.scriptFile)) return r;
            // Empty means "no script" to the checks below and to both Choose functions, so an
            // empty name would pass for an ordinary run.
            if (r.options.scriptFile.empty()) {
                r.error = "--script needs a file";
                return r;
            }
        } else if (a == "--record") {
            if (!value(r.options.recordFile)) return r;
            if (r.options.recordFile.empty()) {
                r.error = "--record needs a file";
                return r;
            }
        } else if (a == "--screenshot") {
            if (!value(r.options.screenshotFile)) return r;
            if (r.options.screenshotFile.empty()) {
                r.error = "--screenshot needs a file name";
                return r;
            }
        } else if (a == "--window") {
            if (!value(v)) return r;
            if (!ParseWindowSize(v, r.options.windowWidth, r.options.windowHeight)) {
                r.error = "--window needs WIDTHxHEIGHT in pixels, such as 1080x1920, not '" + v + "'";
                return r;
            }
        } else if (a == "--render-scale") {
            if (!value(v)) return r;
            // Written as a negated range so that a NaN, for which both comparisons are false, is
            // refused as well.
            if (!ParseNumber(v, r.options.renderScale) || !(r.options.renderScale > 0 && r.options.renderScale <= 1)) {
                r.error = "--render-scale needs a number above 0 and at most 1, not '" + v + "'";
                return r;
            }
        } else if (a == "--ads") {
            if (!value(v)) return r;
            if (v != "ready" && v != "none" && v != "overlay") {
                r.error = "--ads needs ready, none or overlay, not '" + v + "'";
                return r;
            }
            // Overlay leaves advertsReady alone: "--ads none --ads overlay" ends with the overlay
            // on and adverts never ready, while "--ads overlay --ads ready" switches the overlay
            // off again.
            r.options.advertsOverlay = v == "overlay";
            if (!r.options.advertsOverlay) r.options.advertsReady = v == "ready";
        } else if (a == "--store") {
            if (!value(v)) return r;
            if (v == "approve") r.options.storeAnswer = publisher::StoreAnswer::Approve;
            else if (v == "decline") r.options.storeAnswer = publisher::StoreAnswer::Decline;
            else if (v == "pending") r.options.storeAnswer = publisher::StoreAnswer::Pending;
            else if (v == "sheet") r.options.storeAnswer = publisher::StoreAnswer::Sheet;
            else {
                r.error = "--store needs approve, decline, pending or sheet, not '" + v + "'";
                return r;
            }
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // A script decides itself when the run ends.
    if (!r.options.scriptFile.empty() && r.options.frames >= 0) r.error = "--frames and --script do not go together";
    // A later check replaces an earlier message: --headless with both --screenshot and --record
    // reports the --record one. The missing-frames check comes last and gives way to an error
    // already found.
    if (!r.options.screenshotFile.empty() && r.options.headless) r.error = "--screenshot needs a window, not --headless";
    if (!r.options.recordFile.empty() && r.options.headless) r.error = "--record needs a window, not --headless";
    if (!r.options.recordFile.empty() && !r.options.scriptFile.empty())
        r.error = "--record records a player's input, not a --script";
    if (!r.options.screenshotFile.empty() && r.options.frames < 0 && r.error.empty())
        r.error = "--screenshot needs --frames N (the frame to capture)";
    return r;
}

AdvertChoice ChooseAdverts(const Options& options) {
    AdvertChoice choice;
    // Without --ads ready or none, readiness keeps the default that AdvertChoice gives it.
    if (options.advertsReady) {
        choice.readiness = *options.advertsReady ? publisher::AdReadiness::Always : publisher::AdReadiness::Never;
    }
    const bool unattended = options.headless || !options.scriptFile.empty();
    // "--headless --ads ready" is quiet, "--headless --ads overlay" is not, and a windowed run
    // without a script never is.
    choice.quiet = unattended && !options.advertsOverlay;
    return choice;
}

publisher::StoreAnswer ChooseStoreAnswer(const Options& options) {
    // An explicit --store wins in every kind of run; only without one does the kind of run decide.
    if (options.storeAnswer) return *options.storeAnswer;
    const bool unattended = options.headless || !options.scriptFile.empty();
    return unattended ? publisher::StoreAnswer::Approve : publisher::StoreAnswer::Sheet;
}

// A variable that is set but empty counts as unset. With neither to go by, the result is a
// relative path, so it depends on the folder the program was started from.
std::string DefaultSaveDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tornado";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tornado";
    return "save";
}

}  // namespace app
