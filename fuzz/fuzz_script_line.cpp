// Play scripts: every line through the script line reader, and every node path a line names
// matched against a window tree as `tap` and `text` match it (`*` and `**` included).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptDriver.h"
#include "engine/Log.h"
#include "engine/scene/Scene.h"

namespace {

// A window tree as deep as the game's deepest, with look-alike names, some of it inactive.
struct ScriptFuzzTree {
    engine::Scene scene;
    std::vector<engine::Node*> tops;

    ScriptFuzzTree() {
        engine::Node* top = scene.CreateNode("Win_MainWindow");
        tops.push_back(top);
        tops.push_back(scene.CreateNode("Win_ShopWindow"));
        engine::Node* parent = top;
        for (int depth = 0; depth < 16; ++depth) {
            scene.CreateNode("btnBuy", parent)->SetActive(depth % 3 != 0);
            scene.CreateNode("Item " + std::to_string(depth), parent);
            parent = scene.CreateNode(depth % 2 ? "Panel" : "Content", parent);
        }
        scene.CreateNode("Text", parent);
    }
};

const ScriptFuzzTree& ScriptFuzzWindows() {
    static const ScriptFuzzTree tree;
    return tree;
}

void MatchScriptFuzzPath(std::string_view path) {
    const app::UiPathMatch match = app::FindUiNode(ScriptFuzzWindows().tops, path);
    // The first active match is also a match at all, so one is never found without the other.
    if (match.node && !match.inactive) std::abort();
}

bool PrepareScriptLineFuzz() {
    engine::Log::Instance().ClearSinks();
    (void)ScriptFuzzWindows();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = PrepareScriptLineFuzz();
    (void)ready;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const app::ParsedLine parsed = app::ParseScriptLine(line);
        // A line is a command, an error, or nothing (blank or a comment); never both.
        if (parsed.command && !parsed.error.empty()) std::abort();
        if (!parsed.command) continue;
        using Kind = app::ScriptCommand::Kind;
        if (parsed.command->kind == Kind::Tap || parsed.command->kind == Kind::Text) {
            MatchScriptFuzzPath(parsed.command->argument);
        }
        if (parsed.command->frames < 0) std::abort();
    }
    (void)app::FramesForSeconds(static_cast<double>(size));
    return 0;
}
