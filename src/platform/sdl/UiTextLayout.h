#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace platform {

class FontAtlas;
struct Glyph;

// One thing to draw from a label: a glyph, or an inline sprite box (<sprite=N>) sitting on the
// baseline. Positions are framebuffer pixels, y up.
struct PlacedGlyph {
    const Glyph* glyph = nullptr;  // nullptr for a sprite
    int sprite = -1;
    float penX = 0, baseline = 0;
    float size = 0;  // a sprite's square side
    engine::Color color;
};

// A label laid out at one size.
struct TextBlock {
    int pixelSize = 0;
    // What the block covers: the lines' advances across, and down from the highest ink (or the
    // font's ascent) of the first line to the lowest ink (or the descent) of the last.
    engine::Rect bounds;
    // The characters of each line as broken, the spaces a wrap passed over kept at its end.
    std::vector<std::u32string> lines;
    // A word wider than the line had to be cut where it overflowed.
    bool cutWord = false;
    // Filled only by LayoutText, which draws; measuring leaves it empty.
    std::vector<PlacedGlyph> glyphs;
};

// Decodes UTF-8; a broken sequence becomes U+FFFD and decoding goes on after it.
std::u32string DecodeUtf8(std::string_view text);

// Whether a line may break between `before` and `after`: at spaces and after a hyphen in words of
// Latin, Cyrillic or Korean; between the characters of Chinese and Japanese except inside a run of
// katakana (プレステージ stays one word) and before closing marks; between Thai letters, which
// have no spaces, except after a leading vowel and before a following vowel or a mark.
bool MayBreakBetween(char32_t before, char32_t after);
// Letters of the scripts that separate words by spaces (Latin, Greek, Cyrillic, Korean) and
// digits: no line may break between two of them.
bool IsSpacedWordLetter(char32_t c);

// Lays the spans out in `rect` at `pixelSize`: lines broken at "\n" and wrapped to the rect's
// width where MayBreakBetween allows it; a word wider than the line is cut where it overflows
// (never before a combining mark). The block of lines is placed by `alignment` with room for the
// ink of marks above and below; it may overflow the rect, which a mask can clip.
TextBlock LayoutText(FontAtlas& fonts, const std::vector<engine::ui::RichSpan>& spans, engine::Color baseColor,
                     int pixelSize, const engine::Rect& rect, engine::ui::TextAlignment alignment);

// The same block measured without drawing anything.
TextBlock MeasureText(FontAtlas& fonts, const std::vector<engine::ui::RichSpan>& spans, int pixelSize,
                      const engine::Rect& rect, engine::ui::TextAlignment alignment);

// Whether a measured block lies inside `rect` (to a pixel of rounding) with no word cut.
bool Fits(const TextBlock& block, const engine::Rect& rect);

// The largest size from `minPixelSize` to `maxPixelSize` at which the spans fit `rect` (see
// Fits); `minPixelSize` when none does.
int FitPixelSize(FontAtlas& fonts, const std::vector<engine::ui::RichSpan>& spans, int maxPixelSize,
                 int minPixelSize, const engine::Rect& rect, engine::ui::TextAlignment alignment);

}  // namespace platform
