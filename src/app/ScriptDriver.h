#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ScriptInput.h"
#include "engine/Input.h"
#include "engine/math/Vec2.h"

namespace engine {
class Node;
}

namespace framework {
class MsgArgs;
}

namespace app {

// One line of a play script, parsed. Scripts drive the real game for end-to-end tests and
// playtests; time only ever moves in whole fixed frames, so a script replays identically.
struct ScriptCommand {
    enum class Kind {
        Wait, Frames, Tap, Drag, Focus, Clock, State, Text, Where, Screenshot, Quit,
        Press, Move, Release, Key
    };

    Kind kind = Kind::Quit;
    long frames = 0;          // wait, frames, drag: how many fixed frames the command runs
    std::string argument;     // tap, text, where: the node path; screenshot: the file
    engine::Vec2 from, to;    // drag, in reference user-interface units
    bool focused = false;     // focus
    int64_t seconds = 0;      // clock: ahead when positive, back when negative
    // clock =SECONDS: the clock set to `seconds` (UTC), from then on moving with the frames.
    bool setClock = false;
    // press, move, release: the pointer's position. key: which key, and whether it goes down or
    // up. All of them feed the input of the next frame stepped.
    ReferencePoint point;
    engine::Key key = engine::Key::Escape;
    bool keyDown = false;
};

struct ParsedLine {
    std::optional<ScriptCommand> command;  // none for blank lines and comments
    std::string error;                     // empty when the line is good
};

// Reads one script line: a command and its arguments, or a blank line, or a comment from a
// `#` that starts a word to the end of the line.
ParsedLine ParseScriptLine(std::string_view line);

// Frames of 1/60 s in that many seconds, rounded to the nearest frame.
long FramesForSeconds(double seconds);

// The first node, depth first in sibling order, whose path from one of `tops` (the top's own
// name first) matches `path`: segments split on '/', `*` matching any one name and `**` any run
// of names, none included. `node` is the first active match; `inactive` the first match at all,
// so that a caller can tell a closed window from a wrong path.
struct UiPathMatch {
    engine::Node* node = nullptr;
    engine::Node* inactive = nullptr;
};
UiPathMatch FindUiNode(const std::vector<engine::Node*>& tops, std::string_view path);

// The window objects ("Win_" + name) on every layer canvas of the user-interface root, layer by
// layer in sibling order; empty while there is no root.
std::vector<engine::Node*> WindowObjects();

// What the driver needs from the program around it.
struct ScriptHooks {
    std::function<void(float dt)> step;           // runs one engine frame
    std::function<void(int64_t seconds)> advanceClock;
    std::function<void(int64_t utcSeconds)> setClock;
    std::function<void(const std::string& line)> print;  // one output line
    bool windowed = false;
};

// The next line a program sends, or nullopt once it has no more (its end of input).
using ScriptLineSource = std::function<std::optional<std::string>()>;

// Runs a play script against the live game, one fixed frame at a time, so a window loop can
// call Tick() once per displayed frame and a headless run can call Run().
//
//     app::ScriptDriver driver(lines, hooks);
//     return driver.Run();
//
// Given a line source instead of the lines, it plays interactively for a program that decides
// each command from the last answer: every line is answered by exactly one JSON line, printed
// once the command's frames have run (commands that print nothing in a script file answer
// {"ok":true,...}); a line that cannot run answers an error that is not fatal and the run goes
// on; the end of input ends the run like `quit`.
class ScriptDriver {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    // The user-interface units scripts give drag positions in, origin at the bottom-left.
    static constexpr float kReferenceWidth = 750;
    static constexpr float kReferenceHeight = 1334;

    ScriptDriver(std::vector<std::string> lines, ScriptHooks hooks);
    ScriptDriver(ScriptLineSource source, ScriptHooks hooks);
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    // The script's lines; nullopt when the file cannot be read.
    static std::optional<std::vector<std::string>> ReadScript(const std::filesystem::path& file);

    // Saves the current picture to a file; returns an error text, empty on success. The window
    // loop sets it once it can read back its frames; unset, `screenshot` reports and goes on.
    std::function<std::string(const std::string& file)> screenshot;

    // Runs script lines until one engine frame has been stepped; false once the script is over
    // (its end, `quit`, or a line it could not run).
    bool Tick();
    // Ticks to the end; the exit status.
    int Run();

    bool Finished() const { return finished_ && pending_.empty(); }
    // 0, or 1 after a line it could not run; interactive runs answer such lines and end with 0.
    int ExitStatus() const { return status_; }
    bool Interactive() const { return static_cast<bool>(source_); }
    long FramesRun() const { return framesRun_; }

private:
    // The next line to run into `line_`; false at the end of the script or of the input.
    bool NextLine();
    void RunLine();
    // Prints the answer of the last command once its frames have run (interactive only).
    void FlushAnswer();
    void OnShowGain(const framework::MsgArgs& args);
    // False, with the error printed and the script stopped, when the line cannot run.
    bool Execute(const ScriptCommand& command);
    bool QueueTap(const std::string& path);
    void QueueDrag(const ScriptCommand& command);
    // Raw input, fed just before the next frame stepped, whatever command steps it.
    void StageInput(const ScriptCommand& command);
    bool PrintText(const std::string& path);
    // The node's drawn rect in window pixels, for tools that click the real window.
    bool PrintWhere(const std::string& path);
    void PrintState();
    // What a player looks at before the next move: rows, fight, next world, shown buttons.
    void AddPlayerView(nlohmann::json& state) const;
    void TakeScreenshot(const std::string& file);
    // The active node at the path, or nullptr with the error printed.
    engine::Node* FindNode(const std::string& path);
    void Fail(const std::string& error);
    void Print(const nlohmann::json& object);

    std::vector<std::string> lines_;
    ScriptLineSource source_;  // set in interactive runs, which read one line at a time
    ScriptHooks hooks_;
    size_t next_ = 0;   // index of the next line to run; in interactive runs, lines read so far
    std::string line_;  // the line being run, for error answers
    size_t printed_ = 0;
    // Interactive: the answer owed for the last command, sent once its frames have run.
    std::optional<nlohmann::json> answer_;
    // Gold the floors paid so far (every income payment, double income included), so a program
    // can tell income from other gold.
    double floorIncome_ = 0;
    bool finished_ = false;
    int status_ = 0;
    long framesRun_ = 0;
    // Input to feed before each of the coming frames, one entry per frame.
    std::deque<std::function<void()>> pending_;
    std::vector<std::function<void()>> staged_;  // see StageInput
};

}  // namespace app
