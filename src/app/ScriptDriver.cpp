/*
 * Plays a script of text commands against the running game, one fixed-length frame at a time.
 * ParseScriptLine turns a line into a command or an error; ScriptDriver::Tick reads lines until
 * one queues a frame, then feeds the input and steps the game. Commands find their nodes by
 * slash-separated paths below the window objects, and answers go out as one-line JSON through the
 * print hook. Lines come either from a list, where an error ends the run, or from a source that
 * gets an answer for each line and may go on after an error.
 */
#include "app/ScriptDriver.h"

#include <cmath>
#include <fstream>
#include <utility>

#include "app/ParseNumber.h"
#include "app/ScriptInput.h"
#include "combat/boss/BossMgr.h"
#include "combat/boss/BossViewMgr.h"
#include "combat/fight/TornadoFightMgr.h"
#include "economy/FloorInfo.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "economy/WorldInfo.h"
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
#include "framework/bus/MsgArgs.h"
#include "framework/bus/Send.h"
#include "framework/data/RefUpgrade.h"
#include "framework/flow/GameState.h"
#include "framework/flow/GameStateMgr.h"
#include "framework/managers/CurrencyMgr.h"
#include "framework/save/LocalSave.h"
#include "framework/ui/UIRootTwoD.h"
#include "framework/ui/WindowMgr.h"
#include "ui/MainWindow.h"
#include "ui/UpgradeItemView.h"
#include "ui/UpgradePanel.h"
#include "ui/research/UpgradePanelProxy.h"
#include "ui/research/UpgradeView.h"
#include "ui/research/UpgradeWindow.h"

namespace app {

namespace {

using Kind = ScriptCommand::Kind;

// A whole day of frames: far beyond any playtest, and small enough that no count overflows.
constexpr double kLongestWaitSeconds = 24.0 * 60 * 60;

// '\r' counts as space, so a script file with CRLF line ends reads the same as one with LF.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The line without its comment: a `#` at the start of a word runs to the end of the line, so a
// node name may still hold one.
std::string_view StripComment(std::string_view line) {
    // In "tap Win_A/b#2 # note" the first '#' follows a 'b' and stays in the name; the second
    // follows a space, so the line is cut there. The space left at the end is trimmed by the
    // caller.
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

// The words are views into the given text, which has to outlive them. No word is ever empty, so
// callers may take front() of one without a check.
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

// from_chars reads "inf" and "nan" as numbers, so a finite value is asked for as well as one in
// range.
bool ParseSeconds(std::string_view text, double& out) {
    return ParseNumber(text, out) && std::isfinite(out) && out >= 0 && out <= kLongestWaitSeconds;
}

// Empty names are kept: "a//b" gives "a", "" and "b", and "a/" ends with an empty one. PathProblem
// relies on this to refuse a leading, trailing or doubled slash.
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

// An error leaves the command unset and a command leaves the error empty; a blank line, which has
// neither, is the third case RunLine has to handle.
ParsedLine Bad(std::string error) { return {std::nullopt, std::move(error)}; }
ParsedLine Good(ScriptCommand command) { return {std::move(command), {}}; }

ScriptCommand Command(Kind kind) {
    ScriptCommand command;
    command.kind = kind;
    return command;
}

ParsedLine ParseWait(const std::vector<std::string_view>& words) {
    double seconds = 0;
    // The count is checked first, since words[1] exists only when it holds.
    if (words.size() != 2 || !ParseSeconds(words[1], seconds))
        return Bad("wait needs a number of seconds from 0 to 86400");
    ScriptCommand command = Command(Kind::Wait);
    command.frames = FramesForSeconds(seconds);
    return Good(command);
}

// Takes a count directly, with the same upper limit as the longest wait. A fraction such as "1.5"
// is refused, because ParseNumber does not accept the ".5" left over.
ParsedLine ParseFrames(const std::vector<std::string_view>& words) {
    ScriptCommand command = Command(Kind::Frames);
    const long most = FramesForSeconds(kLongestWaitSeconds);
    if (words.size() != 2 || !ParseNumber(words[1], command.frames) || command.frames < 0 || command.frames > most)
        return Bad("frames needs a whole number from 0 to " + std::to_string(most));
    return Good(command);
}

// The positions stay in reference units here; QueueDrag scales them to the screen when the command
// is run.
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
    // A century of leap years, 3162240000 seconds. That does not fit a signed 32-bit int, so the
    // first factor is 64 bits wide to make the whole product so.
    constexpr int64_t kMaxClockMove = int64_t{100} * 366 * 86400;
    ScriptCommand command = Command(Kind::Clock);
    if (words.size() == 2 && words[1].front() == '=') {
        // Up to the last second of the year 9999, which every date text of the save can hold.
        constexpr int64_t kLatestClock = 253402300799;
        // Tells Execute to set the clock to this time instead of moving it by the seconds. A lone
        // "=" leaves empty text, which ParseNumber refuses.
        command.setClock = true;
        if (!ParseNumber(words[1].substr(1), command.seconds) || command.seconds < 0 || command.seconds > kLatestClock)
            return Bad("clock =SECONDS needs a whole number of UTC seconds from 0 to " + std::to_string(kLatestClock));
        return Good(command);
    }
    // The sign is required, so that a bare number is not mistaken for either a time or a move.
    const bool hasSign =
        words.size() == 2 && words[1].size() >= 2 && (words[1].front() == '+' || words[1].front() == '-');
    // The sign is cut off before parsing because from_chars takes no '+'. The check for a negative
    // value then refuses a doubled sign: "+-5" would otherwise be read as -5.
    if (!hasSign || !ParseNumber(words[1].substr(1), command.seconds) || command.seconds < 0 ||
        command.seconds > kMaxClockMove)
        return Bad("clock needs +SECONDS or -SECONDS, a whole number of seconds up to a century");
    // Only the size was parsed, so "-60" is 60 up to here and becomes -60 now.
    if (words[1].front() == '-') command.seconds = -command.seconds;
    return Good(command);
}

// press, move and release: a position in reference units.
ParsedLine ParsePointer(Kind kind, const std::vector<std::string_view>& words) {
    // The usage text starts with the verb as typed, since three commands share this parser.
    const std::string usage = std::string(words[0]) + " needs X Y in reference units";
    double v[2] = {};
    if (words.size() != 3) return Bad(usage);
    for (size_t i = 0; i < 2; ++i) {
        if (!ParseNumber(words[i + 1], v[i]) || !std::isfinite(v[i])) return Bad(usage);
    }
    ScriptCommand command = Command(kind);
    command.point = {v[0], v[1]};
    return Good(command);
}

ParsedLine ParseKey(const std::vector<std::string_view>& words) {
    // The name is looked up only when there are exactly three words; otherwise the key stays
    // unset, and the test below stops before it reads words[2].
    const std::optional<engine::Key> key = words.size() == 3 ? KeyFromName(words[1]) : std::nullopt;
    if (!key || (words[2] != "down" && words[2] != "up"))
        return Bad("key needs escape, back, space, return, left, right, up or down, then down or up");
    ScriptCommand command = Command(Kind::Key);
    command.key = *key;
    command.keyDown = words[2] == "down";
    return Good(command);
}

// tap, text and screenshot take the rest of the line, so names with spaces work.
ParsedLine ParseRestOfLine(Kind kind, std::string_view verb, std::string_view rest) {
    ScriptCommand command = Command(kind);
    // Spaces inside the argument are kept as written; only those at its ends go. The text is
    // copied, so the command does not depend on the line it came from.
    command.argument = std::string(Trim(rest));
    if (kind == Kind::Screenshot) {
        if (command.argument.empty()) return Bad("screenshot needs a file");
        return Good(command);
    }
    // The path is checked for its form only. Whether a node answers to it is found out when the
    // command runs.
    if (const std::string problem = PathProblem(command.argument); !problem.empty())
        return Bad(std::string(verb) + " " + problem);
    return Good(command);
}

// Extra words are an error rather than ignored, so a mistyped line does not run as a different
// command.
ParsedLine ParseBare(Kind kind, const std::vector<std::string_view>& words) {
    if (words.size() != 1) return Bad(std::string(words[0]) + " takes no arguments");
    return Good(Command(kind));
}

// One pass over the segments with, for every count n of names, whether the segments so far
// match the first n names: trying every split of the names for every `**` took exponential time
// (a line of fourteen `**` ran for a minute).
bool GlobMatch(const std::vector<std::string_view>& segments, const std::vector<const std::string*>& names) {
    // With the segments "**", "Ok" and the names Win_A, Panel, Ok, the flags for 0 to 3 names
    // start as 1000, become 1111 after "**" and 0001 after "Ok". The last flag is set, so the path
    // matches.
    std::vector<char> matched(names.size() + 1, 0);
    matched[0] = 1;
    for (std::string_view segment : segments) {
        if (segment == "**") {
            // "**" stands for zero or more names: a flag already set stays set, and going upwards
            // carries it on to every larger count.
            for (size_t n = 1; n <= names.size(); ++n) matched[n] = matched[n] || matched[n - 1];
            continue;
        }
        // Going downwards keeps matched[n - 1] at its value from before this segment. Upwards, one
        // "*" could take several names in a row.
        for (size_t n = names.size(); n > 0; --n)
            matched[n] = matched[n - 1] && (segment == "*" || segment == *names[n - 1]);
        // This segment has used up one name, so no match of zero names is left.
        matched[0] = 0;
    }
    return matched[names.size()];
}

// Depth first in sibling order; `chain` holds the names from the top down to the node's parent.
engine::Node* FirstMatch(engine::Node& node, const std::vector<std::string_view>& segments,
                         std::vector<const std::string*>& chain, bool activeOnly) {
    // A node that is inactive in the hierarchy has no active descendants, so the whole branch can
    // be left out.
    if (activeOnly && !node.ActiveInHierarchy()) return nullptr;
    chain.push_back(&node.Name());
    // The node itself is tried before its children, so of two matches on one branch the upper one
    // wins.
    engine::Node* found = GlobMatch(segments, chain) ? &node : nullptr;
    for (size_t i = 0; !found && i < node.ChildCount(); ++i) {
        if (engine::Node* child = node.Child(i); child && !child->IsDestroying())
            found = FirstMatch(*child, segments, chain, activeOnly);
    }
    // Popped whether or not a match was found, so the chain is again what the caller passed in and
    // siblings do not see each other's names.
    chain.pop_back();
    return found;
}

// The tops are tried in their order and the first match ends the search. A path begins with the
// name of a top itself; whatever lies above it is not part of the path.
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
    // Each manager is asked whether it exists before its instance is used, so `state` can be
    // printed at a time when there is none.
    if (!economy::WorldMgr::Exists() || !combat::BossMgr::Exists()) return nullptr;
    const economy::WorldInfo* world = economy::WorldMgr::Instance().GetCurrentWorldInfo();
    const combat::BossInfo* boss = combat::BossMgr::Instance().GetCurBossInfo();
    if (!world || !world->HasBoss() || !boss) return nullptr;
    nlohmann::json json{{"index", boss->Index}, {"hp", boss->Hp()}, {"maxHp", boss->MaxHp}};
    // The fragment count and the fight level are added only when their managers have something to
    // tell; a reader has to expect the keys to be absent.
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


// The path a script taps the node by: names from its window object ("Win_...") down; empty when
// the node is not under a window.
std::string TapPath(const engine::Node& node) {
    // Names are gathered from the node upwards and joined in reverse. For a node Ok in Panel in
    // Win_Shop the list is Ok, Panel, Win_Shop and the path "Win_Shop/Panel/Ok". The climb stops
    // at the first "Win_" name, which may be the node's own.
    std::vector<const std::string*> names;
    for (const engine::Node* at = &node; at; at = at->Parent()) {
        names.push_back(&at->Name());
        if (at->Name().starts_with("Win_")) {
            std::string path;
            for (auto name = names.rbegin(); name != names.rend(); ++name) path += (path.empty() ? "" : "/") + **name;
            return path;
        }
    }
    return {};
}

// Whether a pointer at the node's middle presses it, as `tap` checks it, and the middle is on the
// screen (a list row scrolled out of view still answers the ray).
bool Reachable(engine::Node& node) {
    auto* rect = node.GetComponent<engine::ui::RectTransform>();
    if (!rect) return false;
    const engine::Vec2 middle = rect->ScreenRect().Center();
    const engine::ISystemInfo& system = engine::Services::Instance().System();
    // The ray alone is not enough here, so a middle beyond any edge of the screen is refused
    // before it is cast.
    if (middle.x < 0 || middle.y < 0 || middle.x > static_cast<float>(system.ScreenWidth()) ||
        middle.y > static_cast<float>(system.ScreenHeight()))
        return false;
    const engine::Node* hit = engine::ui::UiEventSystem::Instance().Raycast(middle);
    // A hit on a child, such as a button's label, counts, and so does a hit on an ancestor;
    // QueueTap and PrintWhere use the same rule, and the three have to stay alike.
    return hit && (hit == &node || hit->IsChildOf(node) || node.IsChildOf(*hit));
}

// A button a player could press now: shown, enabled, and where its path finds it.
nlohmann::json ButtonView(engine::Node& node) {
    const std::string path = TapPath(node);
    nlohmann::json view{{"path", path}, {"reachable", Reachable(node)}};
    // Two controls of one name: a tap by the path presses the first, which may be the other one.
    if (FindUiNode(WindowObjects(), path).node != &node) view["ambiguous"] = true;
    return view;
}

// Walks a window from the top down and adds its buttons in that order. A hidden or dying node
// takes its whole branch out, while a disabled button is left out alone and its children are still
// visited.
void CollectButtons(engine::Node& node, nlohmann::json& out) {
    if (!node.ActiveInHierarchy() || node.IsDestroying()) return;
    if (auto* button = node.GetComponent<engine::ui::Button>(); button && button->IsInteractable())
        out.push_back(ButtonView(node));
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        if (engine::Node* child = node.Child(i)) CollectButtons(*child, out);
    }
}

nlohmann::json ShownButtons() {
    nlohmann::json buttons = nlohmann::json::array();
    for (engine::Node* window : WindowObjects()) {
        if (window) CollectButtons(*window, buttons);
    }
    return buttons;
}

// Null unless the main window is open and has the panel. FloorRow then still reports the floor but
// gives no tap for it.
ui::UpgradePanel* OpenUpgradePanel() {
    if (!framework::WindowMgr::Instance().IsWindowOpen("MainWindow")) return nullptr;
    auto* main = dynamic_cast<ui::MainWindow*>(framework::WindowMgr::Instance().FindWindow("MainWindow"));
    return main ? main->GetUpgradePanel() : nullptr;
}

// What the floor's row offers, named as the player sees it.
std::string_view RowAction(const economy::FloorInfo& floor) {
    // The order of the tests matters: a floor at level 0 is only ever "locked" or "unlock", and
    // the questions about the ban, the top level and prestige are asked of floors with a level. At
    // the top level, "max" appears only when prestige is used up too.
    if (floor.Level() == 0) return floor.state == economy::FloorState::Lock ? "locked" : "unlock";
    if (!floor.LiftBan()) return "blocked";
    if (floor.IsLevelMax()) return floor.IsPrestigeMax() ? "max" : "prestige";
    return "upgrade";
}

// The row's button for that action, while the row is on the panel.
engine::ui::Button* RowButton(const ui::UpgradeItemView& row, std::string_view action) {
    // The strings have to match those of RowAction. "locked" and "max" share the button of the
    // action they stand in for, and "blocked" falls through to the last one.
    if (action == "unlock" || action == "locked") return row.BtnUnlock();
    if (action == "upgrade" || action == "max") return row.BtnUpgrade();
    if (action == "prestige") return row.BtnReset();
    return row.BtnUnlocking();
}

// Joins what the floor's data says with where its button is on the panel. The two are separate:
// the action, the price and whether it is affordable are given even when the panel is closed and
// "tap" is null.
nlohmann::json FloorRow(economy::FloorInfo& floor, const ui::UpgradePanel* panel, double gold) {
    const std::string_view action = RowAction(floor);
    nlohmann::json row{{"position", floor.Position()},
                       {"level", floor.Level()},
                       {"action", action},
                       {"working", floor.Level() > 0 && floor.LiftBan()},
                       {"prestige", floor.PrestigeLv()},
                       {"incomePerSecond", floor.Level() > 0 && floor.LiftBan() ? floor.GetPerSecondIncome() : 0.0}};
    // Stays null for "blocked", "max" and "prestige", which have no gold price to show.
    nlohmann::json price = nullptr;
    if (action == "unlock" || action == "locked") price = floor.GetUnlockCost();
    if (action == "upgrade") price = floor.GetUpgradeCost();
    row["price"] = price;
    // As the row's button has it: enabled while the price is at most the gold.
    row["affordable"] =
        action == "prestige" || (action != "locked" && price.is_number() && price.get<double>() <= gold);
    nlohmann::json tap = nullptr;
    for (size_t i = 0; panel && i < panel->Rows().size(); ++i) {
        const ui::UpgradeItemView& view = *panel->Rows()[i];
        // The row is found by the identity of its floor, not by its index, so the order of the
        // rows on the panel need not follow that of the floors.
        if (view.Floor() != &floor) continue;
        if (engine::ui::Button* button = RowButton(view, action)) {
            engine::Node& node = button->node();
            if (node.ActiveInHierarchy()) tap = {{"path", TapPath(node)}, {"reachable", Reachable(node)}, {"enabled", button->IsInteractable()}};
        }
    }
    row["tap"] = tap;
    return row;
}

nlohmann::json FloorRows() {
    nlohmann::json rows = nlohmann::json::array();
    if (!economy::WorldMgr::Exists()) return rows;
    const ui::UpgradePanel* panel = OpenUpgradePanel();
    // The gold is read once, so all rows are judged against the same amount.
    const double gold = framework::CurrencyMgr::Instance().Gold();
    for (const auto& [key, floor] : economy::WorldMgr::Instance().GetCurFloorDic()) rows.push_back(FloorRow(*floor, panel, gold));
    return rows;
}

// The gold research of the current world (its own rows and the shared ones), with the tap path of
// its row while the research window shows it.
nlohmann::json ResearchRows() {
    nlohmann::json rows = nlohmann::json::array();
    if (!economy::UpgradeMgr::Exists()) return rows;
    // Null while the research window is closed. The rows are then listed all the same, each with a
    // null tap.
    const ui::UpgradePanelProxy* shown = nullptr;
    if (framework::WindowMgr::Instance().IsWindowOpen("UpgradeWindow")) {
        if (auto* window = dynamic_cast<ui::UpgradeWindow*>(framework::WindowMgr::Instance().FindWindow("UpgradeWindow")))
            shown = window->Common();
    }
    const double gold = framework::CurrencyMgr::Instance().Gold();
    for (economy::UpgradeInfo* info : economy::UpgradeMgr::Instance().GetTypeList(economy::UpgradeType::Common)) {
        // Research that is still locked is left out of the list, so a row's place in the array is
        // no lasting name for it; "index" is.
        if (!info->IsUnLock()) continue;
        const double price = info->GetCost();
        nlohmann::json row{{"index", info->Row().Index},
                           {"name", info->Row().Name},
                           {"level", info->Lv()},
                           {"max", info->IsMax()},
                           {"price", price},
                           {"affordable", !info->IsMax() && price <= gold}};
        nlohmann::json tap = nullptr;
        for (size_t i = 0; shown && i < shown->Views().size(); ++i) {
            const ui::UpgradeView* view = shown->Views()[i];
            // A view may be missing, show another entry or have no button, and each of these is
            // passed over before the button is used.
            if (!view || view->Info() != info || !view->BtnUpgrade()) continue;
            engine::Node& node = view->BtnUpgrade()->node();
            if (node.ActiveInHierarchy())
                tap = {{"path", TapPath(node)}, {"reachable", Reachable(node)}, {"enabled", view->BtnUpgrade()->IsInteractable()}};
        }
        row["tap"] = tap;
        rows.push_back(row);
    }
    return rows;
}

// The current world's fight: whether a boss stands, and what the strengthen panel sells.
nlohmann::json FightView() {
    if (!economy::WorldMgr::Exists()) return nullptr;
    const economy::WorldInfo* world = economy::WorldMgr::Instance().GetCurrentWorldInfo();
    if (!world) return nullptr;
    // Without fight data this is the only key: the price, the level and the rest are added below
    // when the world has them.
    nlohmann::json fight{{"ongoing", world->HasBoss()}};
    if (!combat::TornadoFightMgr::Exists()) return fight;
    if (const combat::TornadoFightInfo* info = combat::TornadoFightMgr::Instance().GetCurInfo()) {
        fight["level"] = info->FightLevel();
        fight["price"] = info->GetFightPrice();
        fight["canUpgrade"] = info->CanUpgradeFight();
        fight["maxLevel"] = info->IsMaxFightLevel();
        // 0 means no levels are on offer for a video now; the number is asked for only when they
        // are.
        fight["videoLevels"] = info->CanUpgradeFightAD() ? info->CanUpgradeFightADLevel() : 0;
        fight["meteoritePrice"] = info->GetMeteoritePrice();
        fight["canMeteorite"] = info->CanUpgradeMeteorite();
    }
    return fight;
}

// The world after the current one: its price and whether the player may buy or enter it.
nlohmann::json NextWorldView() {
    if (!economy::WorldMgr::Exists()) return nullptr;
    const economy::WorldMgr& worlds = economy::WorldMgr::Instance();
    const economy::WorldInfo* next = worlds.GetNextWorldInfo();
    const economy::WorldInfo* current = worlds.GetCurrentWorldInfo();
    if (!next || !current) return nullptr;
    const double price = next->GetUnlockWorldPrice();
    // "offered" needs at least three unlocked floors in the current world. It, "unlocked" and
    // "affordable" are told separately, so a world may be affordable and not yet offered.
    return {{"world", next->worldID},
            {"unlocked", next->IsUnlock()},
            {"price", price},
            {"offered", current->GetUnlockFloorNum() > 2},
            {"affordable", framework::CurrencyMgr::Instance().Gold() >= price}};
}

}  // namespace

// Rounds to the nearest whole frame, so a time shorter than half a frame gives 0.
long FramesForSeconds(double seconds) { return std::lround(seconds / static_cast<double>(ScriptDriver::kFrameTime)); }

// A blank line or a lone comment gives neither a command nor an error. Verbs are matched exactly,
// including their case.
ParsedLine ParseScriptLine(std::string_view line) {
    const std::string_view text = Trim(StripComment(line));
    if (text.empty()) return {};
    const std::vector<std::string_view> words = Words(text);
    const std::string_view verb = words[0];
    // The text was trimmed, so the verb stands at its very start and the rest begins right behind
    // it. Commands that take a path get this untouched text instead of the split words.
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
    if (verb == "press") return ParsePointer(Kind::Press, words);
    if (verb == "move") return ParsePointer(Kind::Move, words);
    if (verb == "release") return ParsePointer(Kind::Release, words);
    if (verb == "key") return ParseKey(words);
    if (verb == "state") return ParseBare(Kind::State, words);
    if (verb == "quit") return ParseBare(Kind::Quit, words);
    return Bad("unknown command '" + std::string(verb) + "'");
}

UiPathMatch FindUiNode(const std::vector<engine::Node*>& tops, std::string_view path) {
    if (!PathProblem(path).empty()) return {};
    const std::vector<std::string_view> segments = Segments(path);
    // Two searches: the first sees active nodes only, so a hidden node of the same name does not
    // stand in the way of a shown one. The second ignores activity and lets FindNode tell a hidden
    // node from one that does not exist.
    return {FirstMatch(tops, segments, true), FirstMatch(tops, segments, false)};
}

// The children of the root's panels, panel by panel in the order of kPanelNames. That order
// decides which window a path with several matches finds. The list is empty while there is no UI
// root.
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
    : lines_(std::move(lines)), hooks_(std::move(hooks)) {
    // The handler holds a pointer to this driver, so the driver must stay where it is until the
    // destructor takes the handler off again.
    framework::Send::RegisterMsg(framework::SendType::ShowGain, framework::Handler(this, &ScriptDriver::OnShowGain));
}

// Goes through the other constructor with no lines, so the message handler is registered once.
// From then on a set source_ is what marks this mode: NextLine, RunLine and Fail all test it.
ScriptDriver::ScriptDriver(ScriptLineSource source, ScriptHooks hooks)
    : ScriptDriver(std::vector<std::string>{}, std::move(hooks)) {
    source_ = std::move(source);
}

ScriptDriver::~ScriptDriver() {
    framework::Send::UnregisterMsg(framework::SendType::ShowGain, framework::Handler(this, &ScriptDriver::OnShowGain));
}

// Adds up the income the game announces, for "paid" in `state`. The message carries the amount
// before doubling: 50 is counted as 100 while double income is on.
void ScriptDriver::OnShowGain(const framework::MsgArgs& args) {
    const bool doubled = economy::WorldMgr::Exists() && economy::WorldMgr::Instance().DoubleIncome;
    floorIncome_ += args.Double(0) * (doubled ? 2 : 1);
}

// Nothing is returned when the file cannot be opened or a read breaks off; an empty file is a
// valid script of no lines.
std::optional<std::vector<std::string>> ScriptDriver::ReadScript(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
    // Reaching the end sets the eof and fail bits, not bad, so only a real read error gets here.
    if (in.bad()) return std::nullopt;
    return lines;
}

// Runs one frame, or returns false when the script is over. One entry of pending_ is one frame,
// and a line is read only when none is left, so each command's frames have run before the next
// line is looked at. Lines that queue nothing are worked off one after another within the same
// call.
bool ScriptDriver::Tick() {
    while (pending_.empty()) {
        // The owed answer goes out before the end is checked, so `quit` is answered as well.
        FlushAnswer();
        if (finished_) return false;
        RunLine();
    }
    // Staged input goes in first and takes no frame of its own: a press and a key on two lines
    // reach the game in the same frame. It waits for a frame to be queued, so a script has to
    // follow it with a command that queues one, such as `frames 1`.
    for (const auto& feed : staged_) feed();
    staged_.clear();
    pending_.front()();
    pending_.pop_front();
    // Stepped after the input has been fed, so the game sees it in this very frame.
    if (hooks_.step) hooks_.step(kFrameTime);
    ++framesRun_;
    return true;
}

int ScriptDriver::Run() {
    while (Tick()) {
    }
    return status_;
}

bool ScriptDriver::NextLine() {
    if (source_) {
        std::optional<std::string> line = source_();
        if (!line) return false;
        // The text is kept in line_ because error reports quote it.
        line_ = std::move(*line);
    } else {
        if (next_ >= lines_.size()) return false;
        line_ = lines_[next_];
    }
    // Counted after the line is taken, so while the line runs next_ is its number counted from 1,
    // as the messages give it.
    ++next_;
    return true;
}

void ScriptDriver::RunLine() {
    if (!NextLine()) {
        finished_ = true;
        return;
    }
    // Comparing the count afterwards shows whether the command has already answered for itself, be
    // it with a result or with an error.
    const size_t printedBefore = printed_;
    const ParsedLine parsed = ParseScriptLine(line_);
    if (!parsed.error.empty()) {
        // The error is the answer to this line, so no other is owed for it.
        Fail(parsed.error);
        return;
    }
    if (parsed.command) Execute(*parsed.command);
    // A program waits for one answer a line: a command that printed nothing owes one, due once
    // the frames it queued have run, so the answer also says the game has caught up.
    if (source_ && printed_ == printedBefore) {
        // The queue was empty when the line was read, so its size is exactly what this command
        // added: 2 for a tap, 12 for a drag of 10 moves.
        answer_ = nlohmann::json{{"ok", true}, {"frames", static_cast<long>(pending_.size())}};
        if (parsed.command && parsed.command->kind == Kind::Quit) (*answer_)["quit"] = true;
    }
}

void ScriptDriver::FlushAnswer() {
    if (!answer_) return;
    nlohmann::json answer = std::move(*answer_);
    // Moving out of an optional does not empty it; without the reset the same answer would be sent
    // again on the next pass.
    answer_.reset();
    // Filled in only now, so it counts the frames the command has just run.
    answer["frame"] = framesRun_;
    Print(answer);
}

// False means the command failed and Fail has already reported it.
bool ScriptDriver::Execute(const ScriptCommand& command) {
    engine::Scene& scene = engine::SceneManager::Instance().Active();
    switch (command.kind) {
        case Kind::Wait:
        case Kind::Frames:
            // The entries do nothing themselves; each one makes Tick step the game once.
            for (long i = 0; i < command.frames; ++i) pending_.emplace_back([] {});
            return true;
        case Kind::Tap: return QueueTap(command.argument);
        case Kind::Drag: QueueDrag(command); return true;
        case Kind::Focus: scene.SendApplicationFocus(command.focused); return true;
        case Kind::Clock:
            // Either clock hook may be unset, and the command then has no effect but is still
            // answered.
            if (command.setClock && hooks_.setClock) hooks_.setClock(command.seconds);
            if (!command.setClock && hooks_.advanceClock) hooks_.advanceClock(command.seconds);
            return true;
        case Kind::Press:
        case Kind::Move:
        case Kind::Release:
        case Kind::Key: StageInput(command); return true;
        case Kind::State: PrintState(); return true;
        case Kind::Text: return PrintText(command.argument);
        case Kind::Where: return PrintWhere(command.argument);
        case Kind::Screenshot: TakeScreenshot(command.argument); return true;
        // Nothing is queued while a line runs, so Tick ends on its next check.
        case Kind::Quit: finished_ = true; return true;
    }
    return true;
}

// Reports the failure itself, so callers only have to return on null.
engine::Node* ScriptDriver::FindNode(const std::string& path) {
    const UiPathMatch match = FindUiNode(WindowObjects(), path);
    if (match.node) return match.node;
    Fail(match.inactive ? "node '" + path + "' is not active" : "no node '" + path + "'");
    return nullptr;
}

// The checks are made when the line is read, and only the point is kept for the two frames that
// follow. The node may therefore be destroyed by the press without the release touching it.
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
    // A covered middle is a warning and not an error: the tap still goes to that point and presses
    // whatever is there.
    if (hit != node && !(hit && (hit->IsChildOf(*node) || node->IsChildOf(*hit)))) {
        engine::Log::Warning("script line " + std::to_string(next_) + ": the middle of '" + path + "' is covered by " +
                             (hit ? "'" + hit->FullPath() + "'" : "nothing that takes the pointer"));
    }
    // Press and release are two entries, so the game runs a frame with the finger down between
    // them.
    pending_.emplace_back([point] { engine::Input::Instance().PointerDown(point); });
    pending_.emplace_back([point] { engine::Input::Instance().PointerUp(point); });
    return true;
}

// Takes two frames more than the command's count: one for the press, one for each move and one for
// the release.
void ScriptDriver::QueueDrag(const ScriptCommand& command) {
    const engine::ISystemInfo& system = engine::Services::Instance().System();
    const engine::Vec2 scale{static_cast<float>(system.ScreenWidth()) / kReferenceWidth,
                             static_cast<float>(system.ScreenHeight()) / kReferenceHeight};
    const engine::Vec2 from = engine::Vec2::Scale(command.from, scale);
    const engine::Vec2 to = engine::Vec2::Scale(command.to, scale);
    pending_.emplace_back([from] { engine::Input::Instance().PointerDown(from); });
    for (long step = 1; step <= command.frames; ++step) {
        // With 4 moves t is 0.25, 0.5, 0.75 and 1, so the last move ends at the point where the
        // finger is then lifted.
        const float t = static_cast<float>(step) / static_cast<float>(command.frames);
        const engine::Vec2 at = engine::Vec2::Lerp(from, to, t);
        pending_.emplace_back([at] { engine::Input::Instance().PointerMove(at); });
    }
    pending_.emplace_back([to] { engine::Input::Instance().PointerUp(to); });
}

// Puts the input in staged_ instead of pending_, so unlike a tap or a drag it does not make a
// frame run. The order of the lines is kept within the frame.
void ScriptDriver::StageInput(const ScriptCommand& command) {
    if (command.kind == Kind::Key) {
        staged_.emplace_back([key = command.key, down = command.keyDown] {
            down ? engine::Input::Instance().KeyDown(key) : engine::Input::Instance().KeyUp(key);
        });
        return;
    }
    const engine::ISystemInfo& system = engine::Services::Instance().System();
    // Converted with the screen size at the time the line is read, not when the input is fed.
    const engine::Vec2 at = ReferenceToScreen(command.point, system.ScreenWidth(), system.ScreenHeight());
    switch (command.kind) {
        case Kind::Press: staged_.emplace_back([at] { engine::Input::Instance().PointerDown(at); }); break;
        case Kind::Move: staged_.emplace_back([at] { engine::Input::Instance().PointerMove(at); }); break;
        // Only Release is left here, since keys returned above.
        default: staged_.emplace_back([at] { engine::Input::Instance().PointerUp(at); }); break;
    }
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
    // "y" is the distance from the top of the screen to the node's upper edge: on a screen 1920
    // high, a node whose top is at 1800 from the bottom gets 120. "hit" names what the pointer
    // would meet, or is null when nothing takes it.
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

// Collects everything into one object and prints it once, so a program reading the answers gets a
// single line for `state`.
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
    AddPlayerView(state);
    Print(state);
}

void ScriptDriver::AddPlayerView(nlohmann::json& state) const {
    state["rows"] = FloorRows();
    state["fight"] = FightView();
    state["nextWorld"] = NextWorldView();
    state["research"] = ResearchRows();
    // The income paid since this driver was made. The other keys need the world manager and are
    // absent without it.
    nlohmann::json income{{"paid", floorIncome_}};
    if (economy::WorldMgr::Exists()) {
        const economy::WorldMgr& worlds = economy::WorldMgr::Instance();
        income["perSecond"] = worlds.FactorysPerSecondIncome();
        income["doubleIncome"] = worlds.DoubleIncome;
        income["speedBoost"] = worlds.Boost;
    }
    state["income"] = income;
    state["buttons"] = ShownButtons();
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
    // Printed directly and not through Fail, so a script file goes on and its exit status is left
    // as it was.
    Print({{"error", error}, {"line", next_}, {"text", line_}, {"fatal", false}});
}

void ScriptDriver::Fail(const std::string& error) {
    // A program reads the error and sends the next line; a script file cannot, so it stops.
    const bool fatal = !source_;
    // Counted by Print like any output, which keeps RunLine from adding an "ok" for the same line.
    Print({{"error", error}, {"line", next_}, {"text", line_}, {"fatal", fatal}});
    if (!fatal) return;
    status_ = 1;
    finished_ = true;
    // Tick ends only when no frame is queued, so what is left is dropped and the run stops here.
    pending_.clear();
    staged_.clear();
}

void ScriptDriver::Print(const nlohmann::json& object) {
    // Replaced rather than thrown on: a node name or a script line may hold bytes that are not UTF-8.
    const std::string line = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Counted even when no print hook is set, since RunLine goes by this number.
    ++printed_;
    if (hooks_.print) hooks_.print(line);
}

}  // namespace app
