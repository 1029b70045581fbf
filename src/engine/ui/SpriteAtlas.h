#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace engine::ui {

// Nine-slice insets in pixels: the parts of a sprite that keep their size when it is stretched.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;

    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

// One picture in an atlas texture.
struct Sprite {
    std::string name;
    Rect rect;                   // pixels, from the texture's bottom-left corner, y up
    Vec2 pivot{0.5f, 0.5f};      // fraction of the rect
    SpriteBorder border;

    // Its size in pixels, what an image shows at "set native size".
    Vec2 NaturalSize() const { return rect.Size(); }
};

// A texture and the named sprites cut from it, read from "Atlas/<name>.json":
//   {"texture": "UI.png", "size": [w, h],
//    "sprites": [{"name": "Coin", "rect": [x, y, w, h], "pivot": [0.5, 0.5], "border": [l, b, r, t]}]}
// "pivot" and "border" are optional. The pixels are the front end's: it finds the texture file
// with Resources::Locate(TexturePath()); nothing here decodes images.
class SpriteAtlas {
public:
    // The atlas "Atlas/<atlasName>", read once and cached until the singletons are reset.
    // nullptr when it is missing or malformed; that is logged naming the path, once.
    static const SpriteAtlas* Load(std::string_view atlasName);
    // The atlas described by `json`; nullptr with the first problem in `error`.
    static std::unique_ptr<SpriteAtlas> Parse(std::string_view json, std::string_view atlasName, std::string& error);

    const std::string& Name() const { return name_; }
    // The texture's file name as written, and its asset path beside the atlas ("Atlas/UI.png").
    const std::string& Texture() const { return texture_; }
    std::string TexturePath() const { return "Atlas/" + texture_; }
    Vec2 Size() const { return size_; }
    const std::vector<Sprite>& Sprites() const { return sprites_; }
    // nullptr when the atlas has no sprite of that name.
    const Sprite* Find(std::string_view spriteName) const;
    // The sprite's rect in texture coordinates (0..1, y up).
    Rect UvRect(const Sprite& sprite) const;

private:
    friend class SpriteAtlasReader;

    std::string name_;
    std::string texture_;
    Vec2 size_;
    std::vector<Sprite> sprites_;
    std::map<std::string, size_t, std::less<>> byName_;
};

}  // namespace engine::ui
