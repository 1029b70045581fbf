#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// One rendered character in a glyph texture, measured in pixels from the pen on the baseline.
struct Glyph {
    uint32_t texture = 0;  // 0: nothing to draw (a space, or a character no font renders)
    engine::Rect uv;       // in the texture, y up
    int width = 0, height = 0;
    int left = 0;  // the bitmap's left edge from the pen (negative for marks that hang back)
    int top = 0;   // the bitmap's top edge above the baseline
    int advance = 0;
};

// Where a character's ink lies, in pixels from the pen on the baseline; read from the font
// without drawing, so measuring a label at many sizes costs no texture space.
struct GlyphMetrics {
    int advance = 0;
    int inkTop = 0;     // highest ink above the baseline (a Thai mark rises above the ascent)
    int inkBottom = 0;  // lowest ink, negative below the baseline
};

// Characters drawn with SDL_ttf into shared glyph textures, looked up through a chain of fonts
// so one label can mix scripts: the first font in the chain that has the character draws it.
// Glyphs are cached by font, pixel size and character; textures are white with coverage in
// premultiplied alpha, ready to be tinted.
class FontAtlas {
public:
    // Latin, Cyrillic and Vietnamese, then Chinese, Japanese and Korean, then Thai.
    static std::vector<std::string> DefaultFontChain();

    FontAtlas() = default;
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Needs a current GL context. Fonts that cannot be opened are logged and left out; false
    // when none is left.
    bool Init(std::vector<std::string> fontPaths = DefaultFontChain());
    void Shutdown();
    bool Ready() const { return !paths_.empty(); }

    // The glyph of `character` at `pixelSize`; a glyph without texture when nothing renders it.
    const Glyph& Get(char32_t character, int pixelSize);
    // The metrics of `character` at `pixelSize` from the font that would draw it; zero when no
    // font is open.
    const GlyphMetrics& Measure(char32_t character, int pixelSize);
    // Of the first font of the chain, which sets the lines.
    int Ascent(int pixelSize);
    int LineSkip(int pixelSize);
    // Glyph textures in use (each a page of kPageSize squared).
    size_t PageCount() const { return pages_.size(); }
    // Where a glyph page is opaque white, for plain colour; none for other textures.
    std::optional<engine::Vec2> SolidTexel(uint32_t texture) const;

    static constexpr int kPageSize = 1024;
    static constexpr int kSolidSide = 3;  // texels of the white corner of every page

private:
    struct Page {
        uint32_t texture = 0;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };

    TTF_Font* Font(size_t index, int pixelSize);
    size_t FontFor(char32_t character, int pixelSize);
    Glyph Render(size_t fontIndex, char32_t character, int pixelSize);
    // Where a bitmap of w x h fits, opening a page when needed.
    bool Place(int w, int h, Page*& page, int& x, int& y);

    std::vector<std::string> paths_;
    std::vector<int> faceIndex_;
    bool ttfStarted_ = false;
    std::map<std::pair<size_t, int>, TTF_Font*> fonts_;
    std::map<char32_t, size_t> fontFor_;
    std::map<std::tuple<size_t, int, char32_t>, Glyph> glyphs_;
    std::map<std::tuple<size_t, int, char32_t>, GlyphMetrics> metrics_;
    std::vector<Page> pages_;
};

}  // namespace platform
