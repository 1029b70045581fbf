/*
 * Keeps each label's parsed spans and finished text block between frames. Layout first refreshes
 * the spans if the text changed, then gets the pixel size from the fit memo, and lays the text out
 * again only if something it depends on differs. EndFrame drops labels no longer drawn.
 */
#include "platform/sdl/TextLayoutCache.h"

#include <utility>

#include "platform/sdl/TextFitMemo.h"

namespace platform {

bool TextLayoutCache::Matches(const Entry& entry, const FontAtlas& fonts, int pixelSize, const engine::ui::Text& text,
                              const engine::Rect& rect) {
    return entry.laidOut && entry.fonts == &fonts && entry.pixelSize == pixelSize && entry.color == text.color &&
           entry.rect == rect && entry.alignment == text.alignment;
}

const TextBlock& TextLayoutCache::Layout(FontAtlas& fonts, TextFitMemo& fits, const engine::ui::Text& text,
                                         float scale, const engine::Rect& rect) {
    Entry& entry = entries_[&text];
    entry.lastFrame = frame_;
    if (!entry.laidOut || entry.text != text.text || entry.richText != text.richText) {
        entry.text = text.text;
        entry.richText = text.richText;
        entry.spans = text.Spans();
        // Makes Matches fail below, since it does not compare the text itself.
        entry.laidOut = false;
    }
    const int pixelSize = fits.PixelSize(fonts, text, entry.spans, scale, rect);
    if (Matches(entry, fonts, pixelSize, text, rect)) return entry.block;
    entry.fonts = &fonts;
    entry.pixelSize = pixelSize;
    entry.color = text.color;
    entry.rect = rect;
    entry.alignment = text.alignment;
    if (pixelSize > 0) {
        entry.block = LayoutText(fonts, entry.spans, text.color, pixelSize, rect, text.alignment);
    } else {
        // With no size to draw at, an empty block is stored and counts as laid out, so the next
        // frame can reuse it.
        entry.block = TextBlock{};
        entry.block.pixelSize = pixelSize;
    }
    entry.laidOut = true;
    ++layoutsMade_;
    return entry.block;
}

void TextLayoutCache::EndFrame() {
    // A label last used in frame 5 survives the end of frame 6 and is dropped at the end of frame
    // 7.
    std::erase_if(entries_, [this](const auto& item) { return item.second.lastFrame + 1 < frame_; });
    ++frame_;
}

void TextLayoutCache::Clear() {
    entries_.clear();
    layoutsMade_ = 0;
}

}  // namespace platform
