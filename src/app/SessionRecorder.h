#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/Input.h"
#include "engine/math/Vec2.h"

namespace app {

struct Options;

// Writes a windowed session's input as a play script that replays it headless: every press,
// release and move of the pointer while it is held (and right after a release, where the
// release's frame still reads it), the keys the game reacts to, focus changes, and the number of
// frames between them. Each input is written and flushed as it comes, so a crash leaves a script
// that plays up to the last input; Finish() adds the frames after it and `quit`.
//
//     app::SessionRecorder recorder(file, width, height);
//     recorder.Comment("replay: ...");
//     recorder.ClockSet(now);
//     ... per event: recorder.PointerDown(pos); ... per frame stepped: recorder.FrameStepped();
//     recorder.Finish();
//
// Positions are written in reference units that map back to the same screen pixels on a screen
// of the size the recording had (ScreenToReference).
class SessionRecorder {
public:
    static constexpr double kFramesPerSecond = 60;

    SessionRecorder(std::ostream& out, int screenWidth, int screenHeight);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // A `#` line; a text of several lines gives one comment each.
    void Comment(std::string_view text);
    // The clock the session starts from, in UTC seconds.
    void ClockSet(int64_t utcSeconds);
    // The screen the positions that follow are on; a change is noted in a comment.
    void ScreenChanged(int width, int height);

    void PointerDown(engine::Vec2 screen);
    void PointerMove(engine::Vec2 screen);
    void PointerUp(engine::Vec2 screen);
    void Key(engine::Key key, bool down);
    // The window lost or regained focus at `wallSeconds` of a steady clock. On a return it answers
    // the whole seconds the device clock must move ahead for the time away that the frames did not
    // cover (the frames go on while the window is in the background, but may run slower than
    // 60 a second), and writes that move before the return, so the replay sees the same absence.
    int64_t Focus(bool focused, double wallSeconds);
    // One frame of 1/60 s was stepped after the input so far.
    void FrameStepped();
    // The frames since the last input and `quit`; nothing is written after it.
    void Finish();

    long Frames() const { return frames_; }

private:
    void Pointer(std::string_view verb, engine::Vec2 screen);
    // Writes the frames stepped since the last line, then the line, and flushes.
    void Line(const std::string& line);
    void WriteIdleFrames();

    std::ostream& out_;
    int width_;
    int height_;
    long frames_ = 0;
    long idleFrames_ = 0;  // stepped since the last line written
    bool held_ = false;
    bool releasedThisFrame_ = false;
    bool away_ = false;
    double leftAt_ = 0;
    long framesAtLeave_ = 0;
    bool finished_ = false;
};

// The command line that replays a session recorded with these options, seed and screen size on a
// copy of the save folder as it was before the session: headless, with the adverts and store
// stand-ins the window had.
std::string ReplayCommand(const Options& options, uint64_t seed, int screenWidth, int screenHeight);

}  // namespace app
