// The command line: the input's pieces between NUL bytes are the arguments after the program's
// name. Whatever ParseOptions accepts must be options the program can run with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"

namespace {

void CheckOptionsFuzz(bool holds) {
    if (!holds) std::abort();
}

void CheckOptionsFuzzAccepted(const app::Options& options) {
    CheckOptionsFuzz(options.frames >= -1);
    CheckOptionsFuzz(options.windowWidth >= 1 && options.windowWidth <= 8192);
    CheckOptionsFuzz(options.windowHeight >= 1 && options.windowHeight <= 8192);
    CheckOptionsFuzz(options.renderScale > 0 && options.renderScale <= 1);
    CheckOptionsFuzz(options.scriptFile.empty() || options.frames < 0);
    CheckOptionsFuzz(options.screenshotFile.empty() || (!options.headless && options.frames >= 0));
    (void)app::ChooseAdverts(options);
    (void)app::ChooseStoreAnswer(options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const size_t end = text.find('\0');
        args.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    const app::ParseResult result = app::ParseOptions(args);
    if (result.error.empty()) CheckOptionsFuzzAccepted(result.options);
    return 0;
}
