/*
 * Turns characters into glyphs packed on shared GL textures, drawing each on first request and
 * serving it from a cache afterwards. Init keeps the fonts that open, in order of preference;
 * FontFor picks the first that has a character, Render rasterises it with SDL_ttf, and Place finds
 * room on a page, adding one when the last is full. Measure takes the same route without touching
 * GL, so text can be laid out before anything is drawn. Get may upload a texture, so it needs a
 * current GL context. Shutdown drops all the caches together.
 */
#include "platform/sdl/FontAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>

#include "engine/Log.h"
#include "platform/sdl/GlApi.h"
#include "platform/sdl/UiGl.h"

namespace platform {

namespace {

constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 256;
constexpr int kPadding = 1;  // keeps linear filtering from bleeding a neighbour in

// Every size used to open a font passes through here apart from the probe in Init: 2 becomes 4 and
// 300 becomes 256.
int ClampSize(int pixelSize) { return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize); }

// The Thai faces differ in looks only; the first one installed will do.
std::string FirstThaiFont() {
    const char* candidates[] = {"Loma.ttf", "Garuda.ttf", "Norasi.ttf", "Kinnari.ttf", "Sawasdee.ttf"};
    const std::filesystem::path folder = "/usr/share/fonts/truetype/tlwg";
    for (const char* name : candidates) {
        // The error_code overload reports an unreadable folder as "not there" instead of throwing.
        std::error_code error;
        if (std::filesystem::exists(folder / name, error)) return (folder / name).string();
    }
    // With none installed, a path is still returned; Init then fails to open it, warns and goes on
    // without it.
    return (folder / candidates[0]).string();
}

}  // namespace

std::vector<std::string> FontAtlas::DefaultFontChain() {
    // The order is the preference: a character found in several of these fonts is drawn with the
    // earliest.
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
            FirstThaiFont()};
}

FontAtlas::~FontAtlas() { Shutdown(); }

bool FontAtlas::Init(std::vector<std::string> fontPaths) {
    // Makes a second Init start from nothing, so fonts and glyphs of the earlier chain do not
    // linger.
    Shutdown();
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            engine::Log::Error(std::string("SDL_ttf does not start: ") + TTF_GetError());
            return false;
        }
        // Remembers that this atlas started SDL_ttf; Shutdown leaves the library running when
        // somebody else did.
        ttfStarted_ = true;
    }
    for (auto& path : fontPaths) {
        // Opening once proves the file; the sizes are opened as labels ask for them.
        TTF_Font* probe = TTF_OpenFontIndex(path.c_str(), 16, 0);
        if (!probe) {
            engine::Log::Warning("UI font missing or unreadable: " + path);
            continue;
        }
        TTF_CloseFont(probe);
        paths_.push_back(std::move(path));
        faceIndex_.push_back(0);
    }
    if (paths_.empty()) engine::Log::Error("No UI font could be opened; labels will not show");
    return Ready();
}

void FontAtlas::Shutdown() {
    // Fonts are closed before TTF_Quit below, as SDL_ttf requires.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    // GL calls need a current context; without one the texture names are simply forgotten.
    if (HasCurrentGlContext()) {
        for (const Page& page : pages_) glDeleteTextures(1, &page.texture);
    }
    pages_.clear();
    glyphs_.clear();
    metrics_.clear();
    fontFor_.clear();
    paths_.clear();
    faceIndex_.clear();
    if (ttfStarted_) {
        TTF_Quit();
        ttfStarted_ = false;
    }
}

TTF_Font* FontAtlas::Font(size_t index, int pixelSize) {
    if (index >= paths_.size()) return nullptr;
    const auto key = std::make_pair(index, pixelSize);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    TTF_Font* font = TTF_OpenFontIndex(paths_[index].c_str(), pixelSize, faceIndex_[index]);
    if (!font) engine::Log::Warning("UI font " + paths_[index] + " does not open: " + TTF_GetError());
    // A failed open is stored as null too, so the warning appears once for each font and size
    // instead of at every glyph.
    fonts_[key] = font;
    return font;
}

size_t FontAtlas::FontFor(char32_t character, int pixelSize) {
    // Keyed by character alone: the font chosen at the first size asked for serves all sizes,
    // which keeps a character's look the same throughout.
    if (auto found = fontFor_.find(character); found != fontFor_.end()) return found->second;
    size_t chosen = 0;  // no font has it: the first draws its "missing" box
    for (size_t i = 0; i < paths_.size(); ++i) {
        TTF_Font* font = Font(i, pixelSize);
        if (font && TTF_GlyphIsProvided32(font, character)) {
            chosen = i;
            break;
        }
    }
    fontFor_[character] = chosen;
    return chosen;
}

int FontAtlas::Ascent(int pixelSize) {
    // Line metrics come from the first font of the chain, even for text whose glyphs fall back to
    // another, so lines keep an even height.
    TTF_Font* font = Font(0, ClampSize(pixelSize));
    return font ? TTF_FontAscent(font) : pixelSize;
}

int FontAtlas::LineSkip(int pixelSize) {
    TTF_Font* font = Font(0, ClampSize(pixelSize));
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

const Glyph& FontAtlas::Get(char32_t character, int pixelSize) {
    static const Glyph kNothing;
    if (!Ready()) return kNothing;
    pixelSize = ClampSize(pixelSize);
    const size_t fontIndex = FontFor(character, pixelSize);
    const auto key = std::make_tuple(fontIndex, pixelSize, character);
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
    // An empty or failed result is cached as well and is not tried again until Shutdown.
    return glyphs_.emplace(key, Render(fontIndex, character, pixelSize)).first->second;
}

const GlyphMetrics& FontAtlas::Measure(char32_t character, int pixelSize) {
    static const GlyphMetrics kNoMetrics;
    if (!Ready()) return kNoMetrics;
    pixelSize = ClampSize(pixelSize);
    const size_t fontIndex = FontFor(character, pixelSize);
    const auto key = std::make_tuple(fontIndex, pixelSize, character);
    if (auto found = metrics_.find(key); found != metrics_.end()) return found->second;
    GlyphMetrics metrics;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    TTF_Font* font = Font(fontIndex, pixelSize);
    if (font && TTF_GlyphMetrics32(font, character, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        metrics.advance = advance;
        // Blank characters such as the space keep the default ink bounds and only advance the pen.
        if (maxX > minX && maxY > minY) {
            metrics.inkTop = maxY;
            metrics.inkBottom = minY;
        }
    }
    return metrics_.emplace(key, metrics).first->second;
}

Glyph FontAtlas::Render(size_t fontIndex, char32_t character, int pixelSize) {
    Glyph glyph;
    TTF_Font* font = Font(fontIndex, pixelSize);
    if (!font) return glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, character, &minX, &maxX, &minY, &maxY, &advance) != 0) return glyph;
    glyph.advance = advance;
    if (maxX <= minX || maxY <= minY) return glyph;  // blank: advance only

    // Drawn in white, so that a colour multiplied in while drawing can tint the glyph.
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, character, SDL_Color{255, 255, 255, 255});
    if (!rendered) return glyph;
    // Fixes the layout to 32 bits with alpha in the top byte, which the shift by 24 below relies
    // on.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return glyph;

    const int w = surface->w, h = surface->h;
    Page* page = nullptr;
    int px = 0, py = 0;
    // A glyph that finds no place keeps its advance but has no texture, so the text after it stays
    // in position.
    if (Place(w, h, page, px, py)) {
        // White coverage, premultiplied; rows turned over so that v grows upwards like the screen.
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
        SDL_LockSurface(surface);
        for (int row = 0; row < h; ++row) {
            // Rows are stepped by pitch, in bytes, because a surface may pad them beyond w * 4.
            const auto* source = reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(surface->pixels) +
                                                                  static_cast<ptrdiff_t>(row) * surface->pitch);
            // With h = 3, source row 0 lands in target row 2 and row 2 in row 0.
            unsigned char* target = pixels.data() + static_cast<size_t>(h - 1 - row) * w * 4;
            for (int col = 0; col < w; ++col) {
                const auto alpha = static_cast<unsigned char>(source[col] >> 24);
                // White times coverage equals the coverage itself, so all four channels take the
                // alpha value.
                std::fill_n(target + col * 4, 4, alpha);
            }
        }
        SDL_UnlockSurface(surface);
        glBindTexture(GL_TEXTURE_2D, page->texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Zero means rows are packed tightly, as `pixels` is; a row length left set by other GL
        // code would skew the glyph.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexSubImage2D(GL_TEXTURE_2D, 0, px, py, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);

        const float size = kPageSize;
        glyph.texture = page->texture;
        glyph.uv = {px / size, py / size, w / size, h / size};
        glyph.width = w;
        glyph.height = h;
        // SDL_ttf puts the pen at the bitmap's left edge unless the ink reaches left of it, and
        // the baseline at the font's ascent unless the ink rises above that.
        glyph.left = std::min(0, minX);
        // With an ascent of 20, ink rising to 23 gives a top of 23, and ink rising to 15 still
        // gives 20.
        glyph.top = std::max(TTF_FontAscent(font), maxY);
    }
    SDL_FreeSurface(surface);
    return glyph;
}

std::optional<engine::Vec2> FontAtlas::SolidTexel(uint32_t texture) const {
    if (texture == 0) return std::nullopt;
    for (const Page& page : pages_) {
        // The middle of the white corner: linear filtering there reads white only.
        constexpr float middle = static_cast<float>(kSolidSide) / 2 / kPageSize;
        if (page.texture == texture) return engine::Vec2{middle, middle};
    }
    return std::nullopt;
}

bool FontAtlas::Place(int w, int h, Page*& page, int& x, int& y) {
    const int needW = w + kPadding, needH = h + kPadding;
    // Refused before a page is made, since even an empty page could not hold it.
    if (needW > kPageSize || needH > kPageSize) return false;
    if (!pages_.empty()) {
        Page& last = pages_.back();
        // The row is full, so the next shelf starts below its tallest glyph: a shelf at y 30 with
        // height 20 is followed by one at y 50. Only the last page is tried; gaps left on earlier
        // shelves and pages are not filled.
        if (last.shelfX + needW > kPageSize) {
            last.shelfY += last.shelfHeight;
            last.shelfX = 0;
            last.shelfHeight = 0;
        }
        if (last.shelfY + needH <= kPageSize) {
            page = &last;
        }
    }
    if (!page) {
        Page fresh;
        glGenTextures(1, &fresh.texture);
        glBindTexture(GL_TEXTURE_2D, fresh.texture);
        // Starts fully transparent, so the padding between glyphs adds nothing when filtering
        // reaches into it.
        std::vector<unsigned char> clear(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
        // A white corner, so plain-colour quads can share the page's draw calls with its glyphs.
        for (int row = 0; row < kSolidSide; ++row) {
            std::fill_n(clear.begin() + static_cast<std::ptrdiff_t>(row) * kPageSize * 4, kSolidSide * 4, 255);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
        // GL's default minifying filter expects mipmaps; with the single level uploaded here the
        // texture would count as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        // The first shelf begins to the right of the white corner and is at least as tall, so
        // neither this shelf nor the next one overwrites it.
        fresh.shelfX = kSolidSide + kPadding;
        fresh.shelfHeight = kSolidSide + kPadding;
        pages_.push_back(fresh);
        page = &pages_.back();
    }
    x = page->shelfX;
    y = page->shelfY;
    page->shelfX += needW;
    // The shelf grows to its tallest glyph; the padding is part of needH, so the shelf below keeps
    // its distance.
    page->shelfHeight = std::max(page->shelfHeight, needH);
    return true;
}

}  // namespace platform
