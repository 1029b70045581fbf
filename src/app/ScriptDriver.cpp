#include "app/ScriptDriver.h"

#include <cmath>
#include <fstream>
#include <utility>

#include "app/ParseNumber.h"
#include "combat/boss/BossMgr.h"
#include "combat/boss/BossViewMgr.h"
#include "combat/fight/TornadoFightMgr.h"
#include "economy/WorldMgr.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "framework/flow/GameState.h"
#include "framework/flow/GameStateMgr.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/save/LocalSave.h"
#include "framework/ui/UIRootTwoD.h"
#include "framework/ui/WindowMgr.h"

namespace app {

namespace {

using Kind = ScriptCommand::Kind;

// A whole day of frames: far beyond any playtest, and small enough that no count overflows.
constexpr double kLongestWaitSeconds = 24.0 * 60 * 60;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The line without its comment: a `#` at the start of a word runs to the end of the line, so a
// node name may still hold one.
std::string_view StripComment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !IsSpace(text[i])) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

bool ParseSeconds(std::string_view text, double& out) {
    return ParseNumber(text, out) && std::isfinite(out) && out >= 0 && out <= kLongestWaitSeconds;
}

std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> segments;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        segments.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) return segments;
        start = slash + 1;
    }
}

// Why the path cannot name a node; empty when it can.
std::string PathProblem(std::string_view path) {
    if (path.empty()) return "needs a node path";
    for (std::string_view segment : Segments(path)) {
        if (segment.empty()) return "has an empty name in the path '" + std::string(path) + "'";
    }
    return {};
}

ParsedLine Bad(std::string error) { return {std::nullopt, std::move(error)}; }
ParsedLine Good(ScriptCommand command) { return {std::move(command), {}}; }

ScriptCommand Command(Kind kind) {
    ScriptCommand command;
    command.kind = kind;
    return command;
}

ParsedLine ParseWait(const std::vector<std::string_view>& words) {
    double seconds = 0;
    if (words.size() != 2 || !ParseSeconds(words[1], seconds))
        return Bad("wait needs a number of seconds from 0 to 86400");
    ScriptCommand command = Command(Kind::Wait);
    command.frames = FramesForSeconds(seconds);
    return Good(command);
}

ParsedLine ParseFrames(const std::vector<std::string_view>& words) {
    ScriptCommand command = Command(Kind::Frames);
    const long most = FramesForSeconds(kLongestWaitSeconds);
    if (words.size() != 2 || !ParseNumber(words[1], command.frames) || command.frames < 0 || command.frames > most)
        return Bad("frames needs a whole number from 0 to " + std::to_string(most));
    return Good(command);
}

ParsedLine ParseDrag(const std::vector<std::string_view>& words) {
    const std::string usage = "drag needs X1 Y1 X2 Y2 SECONDS";
    if (words.size() != 6) return Bad(usage);
    float v[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        if (!ParseNumber(words[i + 1], v[i]) || !std::isfinite(v[i])) return Bad(usage);
    }
    double seconds = 0;
    if (!ParseSeconds(words[5], seconds)) return Bad(usage);
    ScriptCommand command = Command(Kind::Drag);
    command.from = {v[0], v[1]};
    command.to = {v[2], v[3]};
    // At least one move, so the finger always travels.
    command.frames = std::max(1L, FramesForSeconds(seconds));
    return Good(command);
}

ParsedLine ParseFocus(const std::vector<std::string_view>& words) {
    if (words.size() != 2 || (words[1] != "lost" && words[1] != "gained")) return Bad("focus needs lost or gained");
    ScriptCommand command = Command(Kind::Focus);
    command.focused = words[1] == "gained";
    return Good(command);
}

// Forward or back, at most a century a line: the device clock may be set wrong either way, and
// the bound keeps the run's clock offset far from overflowing.
ParsedLine ParseClock(const std::vector<std::string_view>& words) {
    constexpr int64_t kMaxClockMove = int64_t{100} * 366 * 86400;
    ScriptCommand command = Command(Kind::Clock);
    const bool hasSign =
        words.size() == 2 && words[1].size() >= 2 && (words[1].front() == '+' || words[1].front() == '-');
    if (!hasSign || !ParseNumber(words[1].substr(1), command.seconds) || command.seconds < 0 ||
        command.seconds > kMaxClockMove)
        return Bad("clock needs +SECONDS or -SECONDS, a whole number of seconds up to a century");
    if (words[1].front() == '-') command.seconds = -command.seconds;
    return Good(command);
}

// tap, text and screenshot take the rest of the line, so names with spaces work.
ParsedLine ParseRestOfLine(Kind kind, std::string_view verb, std::string_view rest) {
    ScriptCommand command = Command(kind);
    command.argument = std::string(Trim(rest));
    if (kind == Kind::Screenshot) {
        if (command.argument.empty()) return Bad("screenshot needs a file");
        return Good(command);
    }
    if (const std::string problem = PathProblem(command.argument); !problem.empty())
        return Bad(std::string(verb) + " " + problem);
    return Good(command);
}

ParsedLine ParseBare(Kind kind, const std::vector<std::string_view>& words) {
    if (words.size() != 1) return Bad(std::string(words[0]) + " takes no arguments");
    return Good(Command(kind));
}

// One pass over the segments with, for every count n of names, whether the segments so far
// match the first n names: trying every split of the names for every `**` took exponential time
// (a line of fourteen `**` ran for a minute).
bool GlobMatch(const std::vector<std::string_view>& segments, const std::vector<const std::string*>& names) {
    std::vector<char> matched(names.size() + 1, 0);
    matched[0] = 1;
    for (std::string_view segment : segments) {
        if (segment == "**") {
            for (size_t n = 1; n <= names.size(); ++n) matched[n] = matched[n] || matched[n - 1];
            continue;
        }
        for (size_t n = names.size(); n > 0; --n)
            matched[n] = matched[n - 1] && (segment == "*" || segment == *names[n - 1]);
        matched[0] = 0;
    }
    return matched[names.size()];
}

// Depth first in sibling order; `chain` holds the names from the top down to the node's parent.
engine::Node* FirstMatch(engine::Node& node, const std::vector<std::string_view>& segments,
                         std::vector<const std::string*>& chain, bool activeOnly) {
    if (activeOnly && !node.ActiveInHierarchy()) return nullptr;
    chain.push_back(&node.Name());
    engine::Node* found = GlobMatch(segments, chain) ? &node : nullptr;
    for (size_t i = 0; !found && i < node.ChildCount(); ++i) {
        if (engine::Node* child = node.Child(i); child && !child->IsDestroying())
            found = FirstMatch(*child, segments, chain, activeOnly);
    }
    chain.pop_back();
    return found;
}

engine::Node* FirstMatch(const std::vector<engine::Node*>& tops, const std::vector<std::string_view>& segments,
                         bool activeOnly) {
    std::vector<const std::string*> chain;
    for (engine::Node* top : tops) {
        if (!top || top->IsDestroying()) continue;
        if (engine::Node* found = FirstMatch(*top, segments, chain, activeOnly)) return found;
    }
    return nullptr;
}

// The boss the current world fights, for `state`: null while the world has none.
nlohmann::json CurrentBoss() {
    if (!economy::WorldMgr::Exists() || !combat::BossMgr::Exists()) return nullptr;
    const economy::WorldInfo* world = economy::WorldMgr::Instance().GetCurrentWorldInfo();
    const combat::BossInfo* boss = combat::BossMgr::Instance().GetCurBossInfo();
    if (!world || !world->HasBoss() || !boss) return nullptr;
    nlohmann::json json{{"index", boss->Index}, {"hp", boss->Hp()}, {"maxHp", boss->MaxHp}};
    if (combat::BossViewMgr::Exists() && combat::BossViewMgr::Instance().curBossView) {
        int standing = 0;
        for (const auto& fragment : combat::BossViewMgr::Instance().curBossView->Fragments) standing += fragment->isDestroy ? 0 : 1;
        json["fragmentsLeft"] = standing;
    }
    if (combat::TornadoFightMgr::Exists()) {
        if (const combat::TornadoFightInfo* fight = combat::TornadoFightMgr::Instance().GetCurInfo()) {
            json["fightLevel"] = fight->FightLevel();
        }
    }
    return json;
}

// The world's floor levels, for `state`.
nlohmann::json CurrentFloorLevels() {
    nlohmann::json levels = nlohmann::json::array();
    if (!economy::WorldMgr::Exists()) return levels;
    for (const auto& [key, floor] : economy::WorldMgr::Instance().GetCurFloorDic()) levels.push_back(floor->Level());
    return levels;
}

}  // namespace

long FramesForSeconds(double seconds) { return std::lround(seconds / static_cast<double>(ScriptDriver::kFrameTime)); }

ParsedLine ParseScriptLine(std::string_view line) {
    const std::string_view text = Trim(StripComment(line));
    if (text.empty()) return {};
    const std::vector<std::string_view> words = Words(text);
    const std::string_view verb = words[0];
    const std::string_view rest = text.substr(verb.size());
    if (verb == "wait") return ParseWait(words);
    if (verb == "frames") return ParseFrames(words);
    if (verb == "tap") return ParseRestOfLine(Kind::Tap, verb, rest);
    if (verb == "text") return ParseRestOfLine(Kind::Text, verb, rest);
    if (verb == "where") return ParseRestOfLine(Kind::Where, verb, rest);
    if (verb == "screenshot") return ParseRestOfLine(Kind::Screenshot, verb, rest);
    if (verb == "drag") return ParseDrag(words);
    if (verb == "focus") return ParseFocus(words);
    if (verb == "clock") return ParseClock(words);
    if (verb == "state") return ParseBare(Kind::State, words);
    if (verb == "quit") return ParseBare(Kind::Quit, words);
    return Bad("unknown command '" + std::string(verb) + "'");
}

UiPathMatch FindUiNode(const std::vector<engine::Node*>& tops, std::string_view path) {
    if (!PathProblem(path).empty()) return {};
    const std::vector<std::string_view> segments = Segments(path);
    return {FirstMatch(tops, segments, true), FirstMatch(tops, segments, false)};
}

std::vector<engine::Node*> WindowObjects() {
    std::vector<engine::Node*> windows;
    framework::UIRootTwoD* root = framework::UIRootTwoD::Existing();
    if (!root) return windows;
    for (std::string_view panelName : framework::UIRootTwoD::kPanelNames) {
        engine::Node* panel = root->node().Find(panelName);
        for (size_t i = 0; panel && i < panel->ChildCount(); ++i) windows.push_back(panel->Child(i));
    }
    return windows;
}

ScriptDriver::ScriptDriver(std::vector<std::string> lines, ScriptHooks hooks)
    : lines_(std::move(lines)), hooks_(std::move(hooks)) {}

std::optional<std::vector<std::string>> ScriptDriver::ReadScript(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
    if (in.bad()) return std::nullopt;
    return lines;
}

bool ScriptDriver::Tick() {
    while (pending_.empty()) {
        if (finished_) return false;
        RunLine();
    }
    pending_.front()();
    pending_.pop_front();
    if (hooks_.step) hooks_.step(kFrameTime);
    ++framesRun_;
    return true;
}

int ScriptDriver::Run() {
    while (Tick()) {
    }
    return status_;
}

void ScriptDriver::RunLine() {
    if (next_ >= lines_.size()) {
        finished_ = true;
        return;
    }
    const ParsedLine parsed = ParseScriptLine(lines_[next_]);
    ++next_;
    if (!parsed.error.empty()) {
        Fail(parsed.error);
        return;
    }
    if (parsed.command) Execute(*parsed.command);
}

bool ScriptDriver::Execute(const ScriptCommand& command) {
    engine::Scene& scene = engine::SceneManager::Instance().Active();
    switch (command.kind) {
        case Kind::Wait:
        case Kind::Frames:
            for (long i = 0; i < command.frames; ++i) pending_.emplace_back([] {});
            return true;
        case Kind::Tap: return QueueTap(command.argument);
        case Kind::Drag: QueueDrag(command); return true;
        case Kind::Focus: scene.SendApplicationFocus(command.focused); return true;
        case Kind::Clock:
            if (hooks_.advanceClock) hooks_.advanceClock(command.seconds);
            return true;
        case Kind::State: PrintState(); return true;
        case Kind::Text: return PrintText(command.argument);
        case Kind::Where: return PrintWhere(command.argument);
        case Kind::Screenshot: TakeScreenshot(command.argument); return true;
        case Kind::Quit: finished_ = true; return true;
    }
    return true;
}

engine::Node* ScriptDriver::FindNode(const std::string& path) {
    const UiPathMatch match = FindUiNode(WindowObjects(), path);
    if (match.node) return match.node;
    Fail(match.inactive ? "node '" + path + "' is not active" : "no node '" + path + "'");
    return nullptr;
}

bool ScriptDriver::QueueTap(const std::string& path) {
    engine::Node* node = FindNode(path);
    if (!node) return false;
    if (auto* button = node->GetComponent<engine::ui::Button>(); button && !button->IsInteractable()) {
        Fail("button '" + path + "' is not interactable");
        return false;
    }
    auto* rect = node->GetComponent<engine::ui::RectTransform>();
    if (!rect) {
        Fail("node '" + path + "' has no rect to tap");
        return false;
    }
    const engine::Vec2 point = rect->ScreenRect().Center();
    // A player could not reach a node another widget covers: say so, and tap where they would.
    engine::Node* hit = engine::ui::UiEventSystem::Instance().Raycast(point);
    if (hit != node && !(hit && (hit->IsChildOf(*node) || node->IsChildOf(*hit)))) {
        engine::Log::Warning("script line " + std::to_string(next_) + ": the middle of '" + path + "' is covered by " +
                             (hit ? "'" + hit->FullPath() + "'" : "nothing that takes the pointer"));
    }
    pending_.emplace_back([point] { engine::Input::Instance().PointerDown(point); });
    pending_.emplace_back([point] { engine::Input::Instance().PointerUp(point); });
    return true;
}

void ScriptDriver::QueueDrag(const ScriptCommand& command) {
    const engine::ISystemInfo& system = engine::Services::Instance().System();
    const engine::Vec2 scale{static_cast<float>(system.ScreenWidth()) / kReferenceWidth,
                             static_cast<float>(system.ScreenHeight()) / kReferenceHeight};
    const engine::Vec2 from = engine::Vec2::Scale(command.from, scale);
    const engine::Vec2 to = engine::Vec2::Scale(command.to, scale);
    pending_.emplace_back([from] { engine::Input::Instance().PointerDown(from); });
    for (long step = 1; step <= command.frames; ++step) {
        const float t = static_cast<float>(step) / static_cast<float>(command.frames);
        const engine::Vec2 at = engine::Vec2::Lerp(from, to, t);
        pending_.emplace_back([at] { engine::Input::Instance().PointerMove(at); });
    }
    pending_.emplace_back([to] { engine::Input::Instance().PointerUp(to); });
}

bool ScriptDriver::PrintText(const std::string& path) {
    engine::Node* node = FindNode(path);
    if (!node) return false;
    auto* text = node->GetComponent<engine::ui::Text>();
    if (!text) {
        Fail("node '" + path + "' has no Text");
        return false;
    }
    Print({{"path", path}, {"text", text->VisibleText()}});
    return true;
}

bool ScriptDriver::PrintWhere(const std::string& path) {
    engine::Node* node = FindNode(path);
    if (!node) return false;
    auto* rect = node->GetComponent<engine::ui::RectTransform>();
    if (!rect) {
        Fail("node '" + path + "' has no rect");
        return false;
    }
    // Screen pixels have their origin at the bottom-left; a window's clicks count from the top.
    const engine::Rect drawn = rect->ScreenRect();
    const engine::ISystemInfo& system = engine::Services::Instance().System();
    const float height = static_cast<float>(system.ScreenHeight());
    // What a pointer at the middle would press, as `tap` checks it.
    const engine::Node* hit = engine::ui::UiEventSystem::Instance().Raycast(drawn.Center());
    const bool reachable = hit && (hit == node || hit->IsChildOf(*node) || node->IsChildOf(*hit));
    Print({{"path", path},
           {"x", drawn.Min().x},
           {"y", height - drawn.Max().y},
           {"width", drawn.Size().x},
           {"height", drawn.Size().y},
           {"screen", {system.ScreenWidth(), system.ScreenHeight()}},
           {"reachable", reachable},
           {"hit", hit ? nlohmann::json(hit->FullPath()) : nlohmann::json(nullptr)}});
    return true;
}

void ScriptDriver::PrintState() {
    nlohmann::json state;
    state["state"] = framework::GameStateName(framework::GameStateMgr::Instance().curState);
    state["windows"] = framework::WindowMgr::Instance().OpenList();
    state["gold"] = framework::CurrencyMgr::Instance().Gold();
    state["diamonds"] = framework::CurrencyMgr::Instance().Diamond();
    // The stored id, which the world manager keeps in step: it also answers before start-up ends.
    state["world"] = framework::LocalSave::GetInt("CurrentWorldID", 1000);
    state["floors"] = CurrentFloorLevels();
    state["boss"] = CurrentBoss();
    state["frame"] = framesRun_;
    Print(state);
}

void ScriptDriver::TakeScreenshot(const std::string& file) {
    // Not fatal: the same playtest runs headless in checks and in a window for people.
    const std::string error = !hooks_.windowed ? "screenshot needs a window"
                              : !screenshot    ? "screenshot is not available in this window yet"
                                               : screenshot(file);
    if (error.empty()) {
        Print({{"screenshot", file}});
        return;
    }
    Print({{"error", error}, {"line", next_}, {"text", lines_[next_ - 1]}, {"fatal", false}});
}

void ScriptDriver::Fail(const std::string& error) {
    Print({{"error", error}, {"line", next_}, {"text", lines_[next_ - 1]}, {"fatal", true}});
    status_ = 1;
    finished_ = true;
    pending_.clear();
}

void ScriptDriver::Print(const nlohmann::json& object) {
    // Replaced rather than thrown on: a node name or a script line may hold bytes that are not UTF-8.
    const std::string line = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (hooks_.print) hooks_.print(line);
}

}  // namespace app
