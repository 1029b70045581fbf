// The page's window into the running game, for the browser test and for a developer at the
// browser's console: Module.tornadoQuery("state") (tools/web/page.js).
#include <emscripten.h>

#include <string>
#include <vector>

#include "app/ScriptDriver.h"

namespace {

// A question leaves the game as it is: only the script commands that read.
bool AsksOnly(const app::ScriptCommand& command) {
    using Kind = app::ScriptCommand::Kind;
    return command.kind == Kind::State || command.kind == Kind::Where || command.kind == Kind::Text;
}

}  // namespace

// The answer goes straight to the page, which keeps its own copy.
EM_JS(void, HandAnswerToPage, (const char* text), { Module["tornadoAnswer"] = UTF8ToString(text); });

// Answers one script line of `state`, `where PATH` or `text PATH` with its JSON line, read
// between two frames; anything else answers {"error": ...}.
extern "C" EMSCRIPTEN_KEEPALIVE void tornado_query(const char* line) {
    const app::ParsedLine parsed = app::ParseScriptLine(line ? line : "");
    if (!parsed.command || !AsksOnly(*parsed.command)) {
        HandAnswerToPage(R"({"error":"ask state, where PATH or text PATH"})");
        return;
    }
    std::string answer = R"({"error":"no answer"})";
    app::ScriptHooks hooks;
    hooks.print = [&answer](const std::string& printed) { answer = printed; };
    hooks.windowed = true;
    app::ScriptDriver driver(std::vector<std::string>{line}, std::move(hooks));
    driver.Run();
    HandAnswerToPage(answer.c_str());
}
