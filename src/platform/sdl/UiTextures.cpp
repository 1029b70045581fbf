/*
 * Turns sprite atlas pictures into GL textures and keeps them by atlas name. Of answers from the
 * cache, or finds the file, decodes it and passes the surface to Upload, which prepares the
 * pixels, uploads them and looks for a white texel. SolidTexel later searches the same cache by GL
 * name. Loading needs a current GL context, and Clear empties the cache, so the next Of reads from
 * disk again.
 */
#include "platform/sdl/UiTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/SpriteAtlas.h"
#include "platform/sdl/GlApi.h"
#include "platform/sdl/UiGl.h"

namespace platform {

namespace {

std::optional<std::filesystem::path> FindTexture(const engine::ui::SpriteAtlas& atlas) {
    auto& resources = engine::Resources::Instance();
    if (auto exact = resources.Locate(atlas.TexturePath())) return exact;
    // Falls back to the bare file name under Atlas: a texture "ui/main.png" is looked up as
    // "Atlas/main".
    const std::string stem = std::filesystem::path(atlas.Texture()).stem().string();
    return resources.Locate("Atlas/" + stem);
}

bool OpaqueWhite(const std::vector<unsigned char>& pixels, int w, int x, int y) {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return pixels[at] == 255 && pixels[at + 1] == 255 && pixels[at + 2] == 255 && pixels[at + 3] == 255;
}

// The first texel whose 3x3 neighbourhood is opaque white, in uv; linear filtering there gives
// exactly white.
std::optional<engine::Vec2> FindSolidTexel(const std::vector<unsigned char>& pixels, int w, int h) {
    // The outermost texels are skipped so that every neighbour read stays inside the picture; one
    // under 3 texels wide or high yields none.
    for (int y = 1; y + 1 < h; ++y) {
        for (int x = 1; x + 1 < w; ++x) {
            if (!OpaqueWhite(pixels, w, x, y)) continue;
            bool block = true;
            for (int dy = -1; dy <= 1 && block; ++dy) {
                for (int dx = -1; dx <= 1 && block; ++dx) block = OpaqueWhite(pixels, w, x + dx, y + dy);
            }
            if (block) {
                // The half texel addresses the centre: x = 1 in a width of 4 gives u = 0.375.
                return engine::Vec2{(static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                                    (static_cast<float>(y) + 0.5f) / static_cast<float>(h)};
            }
        }
    }
    return std::nullopt;
}

UiTexture Upload(SDL_Surface* loaded) {
    UiTexture texture;
    // RGBA32 is R, G, B, A in memory whatever the byte order of the machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return texture;
    const int w = rgba->w, h = rgba->h;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    SDL_LockSurface(rgba);
    for (int row = 0; row < h; ++row) {
        // Source rows are stepped by pitch, which may exceed w * 4 because of padding; the target
        // rows are packed tightly.
        const auto* source = static_cast<const unsigned char*>(rgba->pixels) + static_cast<ptrdiff_t>(row) * rgba->pitch;
        // Turns the rows over: with h = 4, source row 0 lands in target row 3.
        unsigned char* target = pixels.data() + static_cast<size_t>(h - 1 - row) * w * 4;
        for (int col = 0; col < w; ++col) {
            const unsigned char* p = source + col * 4;
            const unsigned alpha = p[3];
            // Adding 127 rounds to the nearest value: colour 200 at alpha 128 becomes 25727 / 255
            // = 100, and alpha 255 leaves colours unchanged.
            for (int k = 0; k < 3; ++k) target[col * 4 + k] = static_cast<unsigned char>((p[k] * alpha + 127) / 255);
            target[col * 4 + 3] = p[3];
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);

    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Unpack settings are context-wide; a row length left by another upload would make GL step
    // through these packed rows wrongly.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Only level 0 is uploaded, and GL's default minifying filter would need mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    texture.id = id;
    texture.width = w;
    texture.height = h;
    // Searches the turned-over pixels, so the uv matches the uploaded texture.
    texture.solidTexel = FindSolidTexel(pixels, w, h);
    return texture;
}

}  // namespace

UiTextures::~UiTextures() { Clear(); }

const UiTexture& UiTextures::Of(const engine::ui::SpriteAtlas& atlas) {
    if (auto found = byAtlas_.find(atlas.Name()); found != byAtlas_.end()) return found->second;
    UiTexture texture;
    const auto path = FindTexture(atlas);
    if (!path) {
        engine::Log::Error("UI atlas " + atlas.Name() + ": texture " + atlas.TexturePath() + " not found");
    } else if (SDL_Surface* loaded = IMG_Load(path->string().c_str())) {
        texture = Upload(loaded);
        // Upload frees only its converted copy; the decoded surface is still owned here.
        SDL_FreeSurface(loaded);
    } else {
        engine::Log::Error("UI atlas " + atlas.Name() + ": cannot read " + path->string() + ": " + IMG_GetError());
    }
    // Map entries stay put when others are added, so the returned reference holds until Clear.
    return byAtlas_.emplace(atlas.Name(), texture).first->second;
}

std::optional<engine::Vec2> UiTextures::SolidTexel(uint32_t texture) const {
    if (texture == 0) return std::nullopt;
    for (const auto& [name, loaded] : byAtlas_) {
        if (loaded.id == texture) return loaded.solidTexel;
    }
    return std::nullopt;
}

void UiTextures::Clear() {
    // GL names can be deleted only with a context current; without one the entries are simply
    // dropped.
    if (HasCurrentGlContext()) {
        for (auto& [name, texture] : byAtlas_) {
            if (texture.id) glDeleteTextures(1, &texture.id);
        }
    }
    byAtlas_.clear();
}

}  // namespace platform
