// Sprite atlases ("Atlas/<name>.json"): the reader, and what the parsed atlas answers about
// each of its sprites.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/ui/SpriteAtlas.h"

namespace {

bool AtlasFuzzFinite(std::initializer_list<float> values) {
    for (float v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// Every number of a parsed atlas is a usable one: a number beyond a float's range is refused.
bool AtlasFuzzSpriteFinite(const engine::ui::Sprite& s) {
    return AtlasFuzzFinite({s.rect.x, s.rect.y, s.rect.width, s.rect.height, s.pivot.x, s.pivot.y, s.border.left,
                            s.border.bottom, s.border.right, s.border.top});
}

bool PrepareSpriteAtlasFuzz() {
    engine::Log::Instance().ClearSinks();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = PrepareSpriteAtlasFuzz();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::unique_ptr<engine::ui::SpriteAtlas> atlas = engine::ui::SpriteAtlas::Parse(text, "Fuzz", error);
    if (!atlas) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    (void)atlas->TexturePath();
    if (!AtlasFuzzFinite({atlas->Size().x, atlas->Size().y})) std::abort();
    for (const engine::ui::Sprite& sprite : atlas->Sprites()) {
        // Every sprite is found by its own name (the first of a repeated name wins).
        const engine::ui::Sprite* found = atlas->Find(sprite.name);
        if (!found || found->name != sprite.name) std::abort();
        if (!AtlasFuzzSpriteFinite(sprite)) std::abort();
        (void)atlas->UvRect(sprite);
        (void)sprite.NaturalSize();
    }
    (void)atlas->Find("");
    return 0;
}
