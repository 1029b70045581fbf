/*
 * Works out a label's smallest size and its runs afresh from the fields on every call, so edits
 * need no refresh.
 */
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine::ui {

int Text::MinFontSize() const {
    const int smallest = minFontSize > 0 ? minFontSize : (fontSize + 1) / 2;
    return std::clamp(smallest, 1, std::max(1, fontSize));
}

std::vector<RichSpan> Text::Spans() const {
    if (richText) return ParseRichText(text);
    if (text.empty()) return {};
    return {RichSpan{RichSpan::Kind::Text, text, -1, std::nullopt}};
}

}  // namespace engine::ui
