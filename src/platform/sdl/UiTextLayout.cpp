#include "platform/sdl/UiTextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/FontAtlas.h"

namespace platform {

// Named rather than anonymous: the unity build joins this file with others of the renderer.
namespace text_layout {

using engine::ui::RichSpan;
using engine::ui::TextAlignment;

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kObjectMark = 0xFFFC;  // stands for an inline sprite in a line's characters

bool InRange(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// Chinese and Japanese: a line may break between any two of these (Korean is left out: it puts
// spaces between its words and wraps there).
bool IsCharacterScript(char32_t c) {
    return InRange(c, 0x2E80, 0x2FFF) || InRange(c, 0x3000, 0x30FF) || InRange(c, 0x3100, 0x31FF) ||
           InRange(c, 0x3400, 0x4DBF) || InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0xF900, 0xFAFF) ||
           InRange(c, 0xFF00, 0xFFEF) || InRange(c, 0x20000, 0x2FFFF);
}

// The middle dot ・ separates katakana words, so it is no part of one.
bool IsKatakana(char32_t c) {
    return (InRange(c, 0x30A0, 0x30FF) && c != 0x30FB) || InRange(c, 0x31F0, 0x31FF) || InRange(c, 0xFF66, 0xFF9F);
}

bool IsThai(char32_t c) { return InRange(c, 0x0E00, 0x0E7F); }
// เ แ โ ใ ไ are written before the consonant they follow in speech: they begin a syllable.
bool IsThaiLeadingVowel(char32_t c) { return InRange(c, 0x0E40, 0x0E44); }
// ะ า ำ ๅ and the repetition mark ๆ end the syllable before them.
bool IsThaiFollowingSign(char32_t c) { return c == 0x0E30 || c == 0x0E32 || c == 0x0E33 || c == 0x0E45 || c == 0x0E46; }

// Marks that sit on the character before them and must stay on its line.
bool IsCombining(char32_t c) {
    return InRange(c, 0x0300, 0x036F) || c == 0x0E31 || InRange(c, 0x0E34, 0x0E3A) || InRange(c, 0x0E47, 0x0E4E) ||
           InRange(c, 0x1AB0, 0x1AFF) || InRange(c, 0x20D0, 0x20FF) || InRange(c, 0x3099, 0x309A);
}

bool IsSpaceCharacter(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Closing marks, small kana and the long-vowel mark: they never begin a line.
bool IsClosing(char32_t c) {
    constexpr std::u32string_view kClosing =
        U",.!?:;)]}%、。，．：；！？）」』】〕〉》｝］ー〜ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶゝゞヽヾ々…";
    return kClosing.find(c) != std::u32string_view::npos;
}

// Opening marks never end a line.
bool IsOpening(char32_t c) {
    constexpr std::u32string_view kOpening = U"([{（「『【〔〈《｛［";
    return kOpening.find(c) != std::u32string_view::npos;
}

bool IsHyphen(char32_t c) { return c == U'-' || c == 0x2010; }

struct Item {
    char32_t character = 0;
    int sprite = -1;
    engine::Color color;
    const Glyph* glyph = nullptr;  // only when drawing
    float advance = 0;
    int inkTop = 0, inkBottom = 0;
};

struct Line {
    size_t begin = 0, end = 0;  // items [begin, end)
    float width = 0;
};

int Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 0;
}

std::vector<Item> Items(FontAtlas& fonts, const std::vector<RichSpan>& spans, engine::Color baseColor, int pixelSize,
                        bool forDrawing) {
    std::vector<Item> items;
    for (const RichSpan& span : spans) {
        const engine::Color color = span.color.value_or(baseColor);
        if (span.kind == RichSpan::Kind::Sprite) {
            items.push_back({kObjectMark, span.sprite, color, nullptr, std::round(pixelSize * 1.1f), 0, 0});
            continue;
        }
        for (char32_t c : DecodeUtf8(span.text)) {
            Item item{c, -1, color, nullptr, 0, 0, 0};
            if (c != U'\n') {
                const GlyphMetrics& metrics = fonts.Measure(c, pixelSize);
                item.advance = static_cast<float>(metrics.advance);
                item.inkTop = metrics.inkTop;
                item.inkBottom = metrics.inkBottom;
                if (forDrawing) item.glyph = &fonts.Get(c, pixelSize);
            }
            items.push_back(item);
        }
    }
    return items;
}

bool IsSpace(const Item& item) { return item.sprite < 0 && IsSpaceCharacter(item.character); }

float Width(const std::vector<Item>& items, size_t begin, size_t end) {
    while (end > begin && IsSpace(items[end - 1])) --end;  // trailing spaces do not count
    float width = 0;
    for (size_t i = begin; i < end; ++i) width += items[i].advance;
    return width;
}

struct Broken {
    std::vector<Line> lines;
    bool cutWord = false;
};

Broken BreakLines(const std::vector<Item>& items, float maxWidth) {
    Broken broken;
    size_t begin = 0;
    while (begin <= items.size()) {
        size_t lastBreak = begin;
        float x = 0;
        size_t i = begin;
        for (; i < items.size() && items[i].character != U'\n'; ++i) {
            if (i > begin && MayBreakBetween(items[i - 1].character, items[i].character)) lastBreak = i;
            if (x + items[i].advance > maxWidth && i > begin && !IsSpace(items[i])) {
                if (lastBreak == begin) {
                    // A word longer than the line: cut it, keeping marks with their letter.
                    broken.cutWord = true;
                    lastBreak = i;
                    while (lastBreak > begin + 1 && IsCombining(items[lastBreak].character)) --lastBreak;
                }
                break;
            }
            x += items[i].advance;
        }
        if (i >= items.size() || items[i].character == U'\n') {
            broken.lines.push_back({begin, i, Width(items, begin, i)});
            begin = i + 1;
            if (i >= items.size()) break;
            continue;
        }
        broken.lines.push_back({begin, lastBreak, Width(items, begin, lastBreak)});
        begin = lastBreak;
        while (begin < items.size() && IsSpace(items[begin])) ++begin;
    }
    return broken;
}

// The line's characters up to where the next line begins, so the spaces a wrap passed over stay
// at its end and show that the wrap fell between words.
std::u32string LineCharacters(const std::vector<Item>& items, const Line& line, size_t nextBegin) {
    std::u32string characters;
    for (size_t i = line.begin; i < nextBegin && i < items.size(); ++i) {
        if (items[i].character != U'\n') characters.push_back(items[i].character);
    }
    return characters;
}

int Column(TextAlignment alignment) { return static_cast<int>(alignment) % 3; }
int Row(TextAlignment alignment) { return static_cast<int>(alignment) / 3; }

// How far lines reach above and below their baselines: the first font's line, grown to the ink
// of any mark or script that reaches beyond it.
struct LineExtent {
    float ascent = 0, descent = 0, step = 0;
};

LineExtent Extent(FontAtlas& fonts, const std::vector<Item>& items, int pixelSize) {
    const int fontAscent = fonts.Ascent(pixelSize);
    const int lineSkip = fonts.LineSkip(pixelSize);
    int ascent = fontAscent, descent = std::max(0, lineSkip - fontAscent);
    for (const Item& item : items) {
        ascent = std::max(ascent, item.inkTop);
        descent = std::max(descent, -item.inkBottom);
    }
    const auto up = static_cast<float>(ascent), down = static_cast<float>(descent);
    return {up, down, std::max(static_cast<float>(lineSkip), up + down)};
}

TextBlock Layout(FontAtlas& fonts, const std::vector<RichSpan>& spans, engine::Color baseColor, int pixelSize,
                 const engine::Rect& rect, TextAlignment alignment, bool forDrawing) {
    TextBlock block;
    block.pixelSize = pixelSize;
    if (!fonts.Ready() || pixelSize <= 0) return block;
    const std::vector<Item> items = Items(fonts, spans, baseColor, pixelSize, forDrawing);
    const Broken broken = BreakLines(items, rect.width);
    block.cutWord = broken.cutWord;

    const LineExtent extent = Extent(fonts, items, pixelSize);
    const float blockHeight =
        extent.ascent + extent.descent + extent.step * static_cast<float>(broken.lines.size() - 1);
    float top = rect.YMax();
    if (Row(alignment) == 1) top = rect.Center().y + blockHeight / 2;
    if (Row(alignment) == 2) top = rect.YMin() + blockHeight;

    float left = rect.XMax(), right = rect.XMin(), highest = rect.YMin(), lowest = rect.YMax();
    for (size_t n = 0; n < broken.lines.size(); ++n) {
        const Line& line = broken.lines[n];
        const float baseline = std::round(top - extent.ascent - extent.step * static_cast<float>(n));
        float pen = rect.XMin();
        if (Column(alignment) == 1) pen = rect.Center().x - line.width / 2;
        if (Column(alignment) == 2) pen = rect.XMax() - line.width;
        pen = std::round(pen);
        left = std::min(left, pen);
        right = std::max(right, pen + line.width);
        highest = std::max(highest, baseline + extent.ascent);
        lowest = std::min(lowest, baseline - extent.descent);
        const size_t nextBegin = n + 1 < broken.lines.size() ? broken.lines[n + 1].begin : items.size();
        block.lines.push_back(LineCharacters(items, line, nextBegin));
        if (!forDrawing) continue;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Item& item = items[i];
            PlacedGlyph glyph{item.glyph, item.sprite, pen, baseline, item.advance, item.color};
            if (item.sprite >= 0 || (item.glyph && item.glyph->texture)) block.glyphs.push_back(glyph);
            pen += item.advance;
        }
    }
    block.bounds = {left, lowest, std::max(0.0f, right - left), std::max(0.0f, highest - lowest)};
    return block;
}

}  // namespace text_layout

bool IsSpacedWordLetter(char32_t c) {
    using text_layout::InRange;
    const bool latin = InRange(c, U'0', U'9') || InRange(c, U'A', U'Z') || InRange(c, U'a', U'z') ||
                       (InRange(c, 0x00C0, 0x024F) && c != 0x00D7 && c != 0x00F7) || InRange(c, 0x1E00, 0x1EFF);
    const bool greekCyrillic = InRange(c, 0x0370, 0x03FF) || InRange(c, 0x0400, 0x052F);
    const bool korean = InRange(c, 0xAC00, 0xD7AF) || InRange(c, 0x1100, 0x11FF) || InRange(c, 0x3130, 0x318F);
    const bool inWord = InRange(c, 0x0300, 0x036F) || c == U'\'' || c == 0x2019;
    return latin || greekCyrillic || korean || inWord;
}

bool MayBreakBetween(char32_t before, char32_t after) {
    using namespace text_layout;
    if (IsCombining(after) || IsSpaceCharacter(after)) return false;
    if (IsSpaceCharacter(before)) return true;
    if (IsHyphen(before) && IsSpacedWordLetter(after)) return true;
    if (IsClosing(after) || IsOpening(before)) return false;
    if (IsKatakana(before) && IsKatakana(after)) return false;
    if (IsThai(before) && IsThai(after)) return !IsThaiLeadingVowel(before) && !IsThaiFollowingSign(after);
    // A number keeps its counter: 7日, 5分.
    const bool digit = InRange(before, U'0', U'9') || InRange(after, U'0', U'9');
    if (IsCharacterScript(before) || IsCharacterScript(after)) return !digit;
    // Where Thai meets another script, as where two words meet.
    return IsThai(before) != IsThai(after);
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = text_layout::Utf8Length(lead);
        if (length == 0 || i + length > text.size()) {
            out.push_back(text_layout::kReplacement);
            ++i;
            continue;
        }
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(text_layout::kReplacement);
            ++i;
            continue;
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

TextBlock LayoutText(FontAtlas& fonts, const std::vector<engine::ui::RichSpan>& spans, engine::Color baseColor,
                     int pixelSize, const engine::Rect& rect, engine::ui::TextAlignment alignment) {
    return text_layout::Layout(fonts, spans, baseColor, pixelSize, rect, alignment, true);
}

TextBlock MeasureText(FontAtlas& fonts, const std::vector<engine::ui::RichSpan>& spans, int pixelSize,
                      const engine::Rect& rect, engine::ui::TextAlignment alignment) {
    return text_layout::Layout(fonts, spans, engine::Color::White(), pixelSize, rect, alignment, false);
}

bool Fits(const TextBlock& block, const engine::Rect& rect) {
    constexpr float kRounding = 1.0f;  // pens and baselines sit on whole pixels
    const engine::Rect& b = block.bounds;
    return !block.cutWord && b.XMin() >= rect.XMin() - kRounding && b.XMax() <= rect.XMax() + kRounding &&
           b.YMin() >= rect.YMin() - kRounding && b.YMax() <= rect.YMax() + kRounding;
}

int FitPixelSize(FontAtlas& fonts, const std::vector<engine::ui::RichSpan>& spans, int maxPixelSize,
                 int minPixelSize, const engine::Rect& rect, engine::ui::TextAlignment alignment) {
    minPixelSize = std::clamp(minPixelSize, 1, std::max(1, maxPixelSize));
    if (maxPixelSize <= minPixelSize) return std::max(1, maxPixelSize);
    auto fitsAt = [&](int size) { return Fits(MeasureText(fonts, spans, size, rect, alignment), rect); };
    if (fitsAt(maxPixelSize)) return maxPixelSize;
    // Smaller text never needs more room, so the sizes that fit form one run from the smallest.
    int best = minPixelSize, low = minPixelSize, high = maxPixelSize - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        if (fitsAt(middle)) {
            best = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return best;
}

}  // namespace platform
