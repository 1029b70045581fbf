#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/math/Vec2.h"

namespace engine::ui {
class SpriteAtlas;
}

namespace platform {

// An atlas picture on the GPU, premultiplied alpha, rows turned over so v grows upwards.
struct UiTexture {
    uint32_t id = 0;  // 0: not loaded
    int width = 0, height = 0;
    // The middle of a 3x3 block of opaque white, where the atlas has one (its "white" sprite):
    // plain-colour quads read it and stay in the atlas' draw calls.
    std::optional<engine::Vec2> solidTexel;
};

// The textures of the sprite atlases, each read from disk once with SDL_image. A texture that
// fails to load is logged once and answered with an empty UiTexture from then on.
class UiTextures {
public:
    UiTextures() = default;
    ~UiTextures();
    UiTextures(const UiTextures&) = delete;
    UiTextures& operator=(const UiTextures&) = delete;

    const UiTexture& Of(const engine::ui::SpriteAtlas& atlas);
    // The white texel of a loaded texture, by its GL name; none when it has none or is not ours.
    std::optional<engine::Vec2> SolidTexel(uint32_t texture) const;
    void Clear();

private:
    std::map<std::string, UiTexture, std::less<>> byAtlas_;
};

}  // namespace platform
