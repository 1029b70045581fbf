#include "engine/ui/Text.h"

namespace engine::ui {

std::vector<RichSpan> Text::Spans() const {
    if (richText) return ParseRichText(text);
    if (text.empty()) return {};
    return {RichSpan{RichSpan::Kind::Text, text, -1, std::nullopt}};
}

}  // namespace engine::ui
