#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "platform/sdl/UiTextLayout.h"

namespace platform {

class FontAtlas;
class TextFitMemo;

// Keeps each label's layout from one frame to the next, so a label that did not change is not
// parsed, fitted and laid out again every frame. An entry is used only when every input the
// layout reads is as it was: the characters and whether they are read as rich text, the pixel
// size they come to (font size, best fit and the canvas' scale, through the fit memo), the rect
// in framebuffer pixels, the alignment, the colour (it is baked into the glyphs) and the atlas
// the glyphs come from. Labels are told apart by address, which is safe for the same reason: a
// label made where a destroyed one lived reuses its layout only if it asks for the very same.
//
// The glyphs of a kept layout point into the font atlas: Clear when the atlas shuts down.
class TextLayoutCache {
public:
    // `text` laid out inside `rect` (framebuffer pixels) at `scale` pixels per font unit; a
    // block of pixel size 0 or less and no glyphs when the label comes to no size. The reference
    // holds until the next EndFrame or Clear.
    const TextBlock& Layout(FontAtlas& fonts, TextFitMemo& fits, const engine::ui::Text& text, float scale,
                            const engine::Rect& rect);
    // Ends a frame: labels not drawn in it or in the one before are forgotten, so the cache
    // holds what the screen shows, however many labels come and go.
    void EndFrame();
    void Clear();

    size_t Size() const { return entries_.size(); }
    // Layouts made (each label's first, and every change) since the last Clear.
    size_t LayoutsMade() const { return layoutsMade_; }

private:
    struct Entry {
        // The parse: kept while the characters and the markup switch stay the same.
        std::string text;
        bool richText = true;
        std::vector<engine::ui::RichSpan> spans;
        // The rest of what the layout read.
        const FontAtlas* fonts = nullptr;
        int pixelSize = 0;
        engine::Color color;
        engine::Rect rect;
        engine::ui::TextAlignment alignment = engine::ui::TextAlignment::UpperLeft;
        bool laidOut = false;
        TextBlock block;
        uint64_t lastFrame = 0;
    };

    static bool Matches(const Entry& entry, const FontAtlas& fonts, int pixelSize, const engine::ui::Text& text,
                        const engine::Rect& rect);

    std::unordered_map<const engine::ui::Text*, Entry> entries_;
    uint64_t frame_ = 0;
    size_t layoutsMade_ = 0;
};

}  // namespace platform
