/*
 * Turns input events into script lines and counts the frames between them. Stepped frames are only
 * counted at first; the next line or comment writes them as one `frames N` line ahead of itself,
 * which keeps each input at its place in time. Events must therefore be reported before the
 * FrameStepped() of the frame that reads them. The file also builds the command line that replays
 * such a script.
 */
#include "app/SessionRecorder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "app/Options.h"
#include "app/ScriptInput.h"

namespace app {

SessionRecorder::SessionRecorder(std::ostream& out, int screenWidth, int screenHeight)
    : out_(out), width_(screenWidth), height_(screenHeight) {}

// Finish() may write here, so the stream must outlive the recorder. After an explicit Finish()
// this does nothing.
SessionRecorder::~SessionRecorder() { Finish(); }

void SessionRecorder::Comment(std::string_view text) {
    if (finished_) return;
    WriteIdleFrames();
    size_t start = 0;
    // With `<=`, an empty text still gives one `# ` line. For "a\nb" (size 3) the pieces start at
    // 0 and 2, then start becomes 4 and the loop ends.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        out_ << "# " << text.substr(start, end - start) << '\n';
        start = end + 1;
    }
    out_.flush();
}

void SessionRecorder::ClockSet(int64_t utcSeconds) { Line("clock =" + std::to_string(utcSeconds)); }

void SessionRecorder::ScreenChanged(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // Before the first frame it is the size the header names.
    if (frames_ > 0)
        Comment("the screen is " + std::to_string(width) + "x" + std::to_string(height) + " pixels from here");
}

void SessionRecorder::PointerDown(engine::Vec2 screen) {
    held_ = true;
    Pointer("press", screen);
}

void SessionRecorder::PointerMove(engine::Vec2 screen) {
    // Elsewhere a hovering mouse moves nothing the game reads: a press sets the position anew.
    if (held_ || releasedThisFrame_) Pointer("move", screen);
}

void SessionRecorder::PointerUp(engine::Vec2 screen) {
    held_ = false;
    // Stays set until FrameStepped(), so moves that arrive after the release but before that frame
    // are still written.
    releasedThisFrame_ = true;
    Pointer("release", screen);
}

void SessionRecorder::Key(engine::Key key, bool down) {
    const std::string_view name = KeyName(key);
    // A key without a script name leaves no line, and the idle frames keep adding up.
    if (name.empty()) return;
    Line("key " + std::string(name) + (down ? " down" : " up"));
}

int64_t SessionRecorder::Focus(bool focused, double wallSeconds) {
    int64_t ahead = 0;
    if (focused && away_) {
        // Leaving at 100 s on frame 600 and returning at 110.5 s on frame 840 means 240 frames, or
        // 4 s, were already played. The remaining 6.5 s are floored, so `clock +6` is written and
        // 6 returned. If the frames covered the whole absence, the result is held at 0 and no
        // clock line appears.
        const double framesAway = static_cast<double>(frames_ - framesAtLeave_) / kFramesPerSecond;
        ahead = std::max<int64_t>(0, static_cast<int64_t>(std::floor(wallSeconds - leftAt_ - framesAway)));
        if (ahead > 0) Line("clock +" + std::to_string(ahead));
    }
    if (!focused) {
        leftAt_ = wallSeconds;
        framesAtLeave_ = frames_;
    }
    away_ = !focused;
    Line(focused ? "focus gained" : "focus lost");
    return ahead;
}

void SessionRecorder::FrameStepped() {
    ++frames_;
    ++idleFrames_;
    releasedThisFrame_ = false;
}

void SessionRecorder::Finish() {
    if (finished_) return;
    // Must come before the flag is set, because Line() drops everything once finished_ is true.
    Line("quit");
    finished_ = true;
}

void SessionRecorder::Pointer(std::string_view verb, engine::Vec2 screen) {
    const ReferencePoint reference = ScreenToReference(screen, width_, height_);
    Line(std::string(verb) + " " + NumberText(reference.x) + " " + NumberText(reference.y));
}

void SessionRecorder::Line(const std::string& line) {
    if (finished_) return;
    WriteIdleFrames();
    out_ << line << '\n';
    out_.flush();
}

void SessionRecorder::WriteIdleFrames() {
    // Inputs within the same frame follow each other with no `frames` line between them, so a
    // replay feeds them to the same frame.
    if (idleFrames_ == 0) return;
    out_ << "frames " << idleFrames_ << '\n';
    idleFrames_ = 0;
}

// FILE and COPY_OF_THE_SAVE_FOLDER are literal words for the reader to replace. Assets, advert
// readiness and render scale are added only when they are set or differ from the default tested
// here.
std::string ReplayCommand(const Options& options, uint64_t seed, int screenWidth, int screenHeight) {
    std::string command = "tornado --headless --script FILE --save COPY_OF_THE_SAVE_FOLDER --seed " +
                          std::to_string(seed) + " --window " + std::to_string(screenWidth) + "x" +
                          std::to_string(screenHeight);
    if (!options.assetDir.empty()) command += " --assets " + options.assetDir;
    // A window plays adverts in the overlay and sells through the store sheet; a headless run
    // does so only when told. An --ads readiness given first is kept by the overlay choice.
    if (options.advertsReady) command += *options.advertsReady ? " --ads ready" : " --ads none";
    command += " --ads overlay --store ";
    const publisher::StoreAnswer store = ChooseStoreAnswer(options);
    command += store == publisher::StoreAnswer::Approve   ? "approve"
               : store == publisher::StoreAnswer::Decline ? "decline"
               : store == publisher::StoreAnswer::Pending ? "pending"
                                                          : "sheet";
    if (options.renderScale != 1.0f) {
        // The float's own shortest text, which the option reads back as the same float.
        std::array<char, 32> scale{};
        const auto written = std::to_chars(scale.data(), scale.data() + scale.size(), options.renderScale);
        command += " --render-scale " + std::string(scale.data(), written.ptr);
    }
    return command;
}

}  // namespace app
