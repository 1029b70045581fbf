/*
 * Turns a label's font size into pixels and, for best-fit labels, keeps the fitted size until an
 * input it was measured with changes.
 */
#include "platform/sdl/TextFitMemo.h"

#include <cmath>

#include "platform/sdl/UiTextLayout.h"

namespace platform {

int TextFitMemo::PixelSize(FontAtlas& fonts, const engine::ui::Text& text,
                           const std::vector<engine::ui::RichSpan>& spans, float scale, const engine::Rect& rect) {
    // Font size 20 at scale 1.5 gives 30 pixels.
    const int maxPixel = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale));
    if (!text.bestFit || maxPixel <= 0) return maxPixel;
    const int minPixel = static_cast<int>(std::lround(static_cast<float>(text.MinFontSize()) * scale));
    if (auto found = entries_.find(&text); found != entries_.end()) {
        const Entry& entry = found->second;
        // Only the rect's width and height are compared, so a label that merely moves keeps its
        // size.
        if (entry.text == text.text && entry.richText == text.richText && entry.maxPixel == maxPixel &&
            entry.minPixel == minPixel && entry.width == rect.width && entry.height == rect.height &&
            entry.alignment == text.alignment) {
            return entry.fitted;
        }
    }
    // Clearing must come before the reference below is taken, or it would dangle.
    if (entries_.size() >= kMaxEntries) entries_.clear();
    Entry& entry = entries_[&text];
    entry = {text.text, text.richText, maxPixel, minPixel, rect.width, rect.height, text.alignment,
             FitPixelSize(fonts, spans, maxPixel, minPixel, rect, text.alignment)};
    return entry.fitted;
}

}  // namespace platform
