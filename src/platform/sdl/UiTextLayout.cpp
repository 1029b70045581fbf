#include "platform/sdl/UiTextLayout.h"

#include <cmath>

#include "platform/sdl/FontAtlas.h"

namespace platform {

namespace {

using engine::ui::RichSpan;
using engine::ui::TextAlignment;

constexpr char32_t kReplacement = 0xFFFD;

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Marks that sit on the character before them and must stay on its line.
bool IsCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
           (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x20D0 && c <= 0x20FF);
}

struct Item {
    char32_t character = 0;
    int sprite = -1;
    engine::Color color;
    const Glyph* glyph = nullptr;
    float advance = 0;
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

std::vector<Item> Items(FontAtlas& fonts, const std::vector<RichSpan>& spans, engine::Color baseColor,
                        int pixelSize) {
    std::vector<Item> items;
    for (const RichSpan& span : spans) {
        const engine::Color color = span.color.value_or(baseColor);
        if (span.kind == RichSpan::Kind::Sprite) {
            items.push_back({0, span.sprite, color, nullptr, std::round(pixelSize * 1.1f)});
            continue;
        }
        for (char32_t c : DecodeUtf8(span.text)) {
            Item item{c, -1, color, nullptr, 0};
            if (c != U'\n') {
                item.glyph = &fonts.Get(c, pixelSize);
                item.advance = static_cast<float>(item.glyph->advance);
            }
            items.push_back(item);
        }
    }
    return items;
}

bool IsSpace(const Item& item) { return item.sprite < 0 && (item.character == U' ' || item.character == U'\t'); }

bool BreakAllowedBefore(const std::vector<Item>& items, size_t i) {
    if (i == 0 || IsCombining(items[i].character)) return false;
    const Item& before = items[i - 1];
    if (IsSpace(before)) return true;
    return IsCjk(items[i].character) || IsCjk(before.character);
}

float Width(const std::vector<Item>& items, size_t begin, size_t end) {
    while (end > begin && IsSpace(items[end - 1])) --end;  // trailing spaces do not count
    float width = 0;
    for (size_t i = begin; i < end; ++i) width += items[i].advance;
    return width;
}

std::vector<Line> BreakLines(const std::vector<Item>& items, float maxWidth) {
    std::vector<Line> lines;
    size_t begin = 0;
    while (begin <= items.size()) {
        size_t lastBreak = begin;
        float x = 0;
        size_t i = begin;
        for (; i < items.size() && items[i].character != U'\n'; ++i) {
            if (i > begin && BreakAllowedBefore(items, i)) lastBreak = i;
            if (x + items[i].advance > maxWidth && i > begin && !IsSpace(items[i])) {
                if (lastBreak == begin) {
                    // A word longer than the line: cut it, keeping marks with their letter.
                    lastBreak = i;
                    while (lastBreak > begin + 1 && IsCombining(items[lastBreak].character)) --lastBreak;
                }
                break;
            }
            x += items[i].advance;
        }
        if (i >= items.size() || items[i].character == U'\n') {
            lines.push_back({begin, i, Width(items, begin, i)});
            begin = i + 1;
            if (i >= items.size()) break;
            continue;
        }
        lines.push_back({begin, lastBreak, Width(items, begin, lastBreak)});
        begin = lastBreak;
        while (begin < items.size() && IsSpace(items[begin])) ++begin;
    }
    return lines;
}

int Column(TextAlignment alignment) { return static_cast<int>(alignment) % 3; }
int Row(TextAlignment alignment) { return static_cast<int>(alignment) / 3; }

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = Utf8Length(lead);
        if (length == 0 || i + length > text.size()) {
            out.push_back(kReplacement);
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
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

std::vector<PlacedGlyph> LayoutText(FontAtlas& fonts, const std::vector<RichSpan>& spans, engine::Color baseColor,
                                    int pixelSize, const engine::Rect& rect, TextAlignment alignment) {
    std::vector<PlacedGlyph> placed;
    if (!fonts.Ready() || pixelSize <= 0) return placed;
    const std::vector<Item> items = Items(fonts, spans, baseColor, pixelSize);
    const std::vector<Line> lines = BreakLines(items, rect.width);

    const float lineSkip = static_cast<float>(fonts.LineSkip(pixelSize));
    const float ascent = static_cast<float>(fonts.Ascent(pixelSize));
    const float blockHeight = lineSkip * static_cast<float>(lines.size());
    float top = rect.YMax();
    if (Row(alignment) == 1) top = rect.Center().y + blockHeight / 2;
    if (Row(alignment) == 2) top = rect.YMin() + blockHeight;

    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        const float baseline = std::round(top - ascent - lineSkip * static_cast<float>(n));
        float pen = rect.XMin();
        if (Column(alignment) == 1) pen = rect.Center().x - line.width / 2;
        if (Column(alignment) == 2) pen = rect.XMax() - line.width;
        pen = std::round(pen);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Item& item = items[i];
            PlacedGlyph glyph{item.glyph, item.sprite, pen, baseline, item.advance, item.color};
            if (item.sprite >= 0 || (item.glyph && item.glyph->texture)) placed.push_back(glyph);
            pen += item.advance;
        }
    }
    return placed;
}

}  // namespace platform
