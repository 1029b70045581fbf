// Texts from content: the rich-text markup of the language table (<color=...>, <sprite=N>), the
// colours it names, the {0}-style places of a text format, and the asset paths templates and
// tables name. The first byte chooses which.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/math/Color.h"
#include "engine/resources/AssetPath.h"
#include "engine/ui/RichText.h"
#include "framework/core/TextFormat.h"

namespace {

void CheckRichTextFuzz(bool holds) {
    if (!holds) std::abort();
}

void ReadRichFuzzMarkup(std::string_view text) {
    const std::vector<engine::ui::RichSpan> spans = engine::ui::ParseRichText(text);
    for (const engine::ui::RichSpan& span : spans) {
        // Empty runs are dropped; a sprite is a number.
        if (span.kind == engine::ui::RichSpan::Kind::Text) CheckRichTextFuzz(!span.text.empty());
        if (span.kind == engine::ui::RichSpan::Kind::Sprite) CheckRichTextFuzz(span.sprite >= 0);
    }
    // What the player reads never holds more characters than the text typed.
    CheckRichTextFuzz(engine::ui::PlainText(spans).size() <= text.size());
}

void ReadRichFuzzFormat(std::string_view text) {
    const framework::FormatArgs args = {framework::FormatArg(1.5), framework::FormatArg(42), framework::FormatArg("x")};
    (void)framework::FormatText(text, args);
    (void)framework::FormatText(text, {});
}

void ReadRichFuzzAssetPath(std::string_view text) {
    std::string why;
    const std::optional<std::string> path = engine::NormalizeAssetPath(text, why);
    if (!path) {
        CheckRichTextFuzz(!why.empty());
        return;
    }
    // A path that passed stays inside the folder: relative, no parent segment, and it normalises
    // to itself.
    CheckRichTextFuzz(path->empty() || path->front() != '/');
    CheckRichTextFuzz(*path != ".." && path->find("../") != 0 && path->find("/../") == std::string::npos &&
                      (path->size() < 3 || path->compare(path->size() - 3, 3, "/..") != 0));
    std::string again;
    CheckRichTextFuzz(engine::NormalizeAssetPath(*path, again) == path);
}

bool PrepareRichTextFuzz() {
    engine::Log::Instance().ClearSinks();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = PrepareRichTextFuzz();
    (void)ready;
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0: ReadRichFuzzMarkup(text); break;
        case 1: (void)engine::Color::ParseHtml(text); break;
        case 2: ReadRichFuzzFormat(text); break;
        default: ReadRichFuzzAssetPath(text); break;
    }
    return 0;
}
