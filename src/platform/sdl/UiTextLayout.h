#pragma once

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

// Decodes UTF-8; a broken sequence becomes U+FFFD and decoding goes on after it.
std::u32string DecodeUtf8(std::string_view text);

// Lays the spans out in `rect` at `pixelSize`: lines broken at "\n" and wrapped to the rect's
// width at spaces, or between any two characters of Chinese, Japanese or Korean; a word wider
// than the line is cut where it overflows (never before a combining mark). The block of lines
// is placed by `alignment`; it may overflow the rect, which a mask can clip.
std::vector<PlacedGlyph> LayoutText(FontAtlas& fonts, const std::vector<engine::ui::RichSpan>& spans,
                                    engine::Color baseColor, int pixelSize, const engine::Rect& rect,
                                    engine::ui::TextAlignment alignment);

}  // namespace platform
