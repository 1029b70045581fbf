#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace platform {

class FontAtlas;

// Remembers the size each best-fit label was fitted at, so a label is measured again only when
// its text, its sizes or its rect change, not every frame. Entries are checked against what they
// were fitted for, so a label destroyed and another made at its address is fitted afresh.
class TextFitMemo {
public:
    // The pixel size `text` is drawn at inside `rect` (framebuffer pixels), for `scale` pixels
    // per font unit.
    int PixelSize(FontAtlas& fonts, const engine::ui::Text& text, const std::vector<engine::ui::RichSpan>& spans,
                  float scale, const engine::Rect& rect);
    void Clear() { entries_.clear(); }
    size_t Size() const { return entries_.size(); }

    // A long session meets many labels; past this the memo starts over rather than grow.
    static constexpr size_t kMaxEntries = 4096;

private:
    struct Entry {
        std::string text;
        bool richText = true;  // the markup's width counts only when it is read
        int maxPixel = 0, minPixel = 0;
        float width = 0, height = 0;
        engine::ui::TextAlignment alignment = engine::ui::TextAlignment::UpperLeft;
        int fitted = 0;
    };
    std::unordered_map<const engine::ui::Text*, Entry> entries_;
};

}  // namespace platform
