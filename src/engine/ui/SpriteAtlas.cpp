/*
 * Loads atlas descriptions from JSON and answers lookups by sprite name. Load goes through a cache
 * keyed by atlas name; a miss reads the text resource and hands it to Parse, which lets
 * SpriteAtlasReader check and fill a new atlas. Reading stops at the first problem, and its
 * message travels back through the error string to the log. A partly filled atlas is never
 * returned.
 */
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Singleton.h"
#include "engine/resources/Resources.h"
#include "engine/template/FieldJson.h"

namespace engine::ui {

namespace {
using nlohmann::json;

// Refused rather than skipped: a misspelt "border" would quietly stop an image from nine-slicing.
std::optional<std::string> UnknownKey(const json& object, std::initializer_list<std::string_view> allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) return it.key();
    }
    return std::nullopt;
}

// On failure out may already hold some of the values, so callers use it only after true.
bool ReadFour(const json& value, float (&out)[4]) {
    if (!value.is_array() || value.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        if (!field_json::Read(value[i], out[i])) return false;
    }
    return true;
}

class AtlasCache : public Singleton<AtlasCache> {
public:
    const SpriteAtlas* Load(std::string_view atlasName) {
        // A stored nullptr counts as a hit: an atlas that failed is neither read nor logged again.
        if (const auto cached = byName_.find(atlasName); cached != byName_.end()) return cached->second.get();
        // The cache owns the atlas through a unique_ptr, so later insertions do not move what the
        // returned pointer refers to.
        return byName_.emplace(std::string(atlasName), Read(atlasName)).first->second.get();
    }

private:
    static std::unique_ptr<SpriteAtlas> Read(std::string_view atlasName) {
        const std::string path = "Atlas/" + std::string(atlasName);
        const std::optional<std::string> text = Resources::Instance().LoadText(path + ".json");
        if (!text) {
            Log::Error("SpriteAtlas: atlas not found: " + path);
            return nullptr;
        }
        std::string error;
        std::unique_ptr<SpriteAtlas> atlas = SpriteAtlas::Parse(*text, atlasName, error);
        if (!atlas) Log::Error("SpriteAtlas: malformed atlas " + path + ": " + error);
        return atlas;
    }

    std::map<std::string, std::unique_ptr<SpriteAtlas>, std::less<>> byName_;  // nullptr: failed
};
}  // namespace

// Fills an atlas from its JSON document, stopping at the first problem.
class SpriteAtlasReader {
public:
    // Keeps a reference, so the atlas must outlive the reader.
    explicit SpriteAtlasReader(SpriteAtlas& out) : out_(out) {}

    bool Read(const json& document) {
        if (!document.is_object()) return Fail("atlas", "expected an object");
        if (const auto key = UnknownKey(document, {"texture", "size", "sprites"})) return Fail("atlas", "unknown key '" + *key + "'");
        const auto texture = document.find("texture");
        if (texture == document.end() || !field_json::Read(*texture, out_.texture_) || out_.texture_.empty()) {
            return Fail("texture", "expected the texture's file name");
        }
        const auto size = document.find("size");
        // Must come before the sprites, whose rects are checked against it. Positive values also
        // matter to UvRect, which divides by them.
        if (size == document.end() || !field_json::Read(*size, out_.size_) || !(out_.size_.x > 0 && out_.size_.y > 0)) {
            return Fail("size", "expected [width, height] in pixels");
        }
        const auto sprites = document.find("sprites");
        if (sprites == document.end() || !sprites->is_array()) return Fail("sprites", "expected a list");
        for (size_t i = 0; i < sprites->size(); ++i) {
            if (!ReadSprite((*sprites)[i], "sprites[" + std::to_string(i) + "]")) return false;
        }
        return true;
    }
    const std::string& Error() const { return error_; }

private:
    // Returns false so that callers can record the problem and give up in one return statement.
    bool Fail(const std::string& where, const std::string& what) {
        error_ = where + ": " + what;
        return false;
    }

    bool ReadSprite(const json& entry, const std::string& where) {
        if (!entry.is_object()) return Fail(where, "expected an object");
        if (const auto key = UnknownKey(entry, {"name", "rect", "pivot", "border"})) return Fail(where, "unknown key '" + *key + "'");
        Sprite sprite;
        const auto name = entry.find("name");
        if (name == entry.end() || !field_json::Read(*name, sprite.name) || sprite.name.empty()) return Fail(where, "needs a name");
        // byName_ maps a name to one index, so a second sprite of that name could not be found.
        if (out_.byName_.contains(sprite.name)) return Fail(where, "sprite '" + sprite.name + "' listed twice");
        const std::string at = where + " '" + sprite.name + "'";
        // The rect is read first because the border is checked against its width and height.
        if (!ReadRect(entry, at, sprite.rect) || !ReadBorder(entry, at, sprite)) return false;
        // Optional: without the key the sprite keeps its default centre pivot.
        if (const auto pivot = entry.find("pivot"); pivot != entry.end() && !field_json::Read(*pivot, sprite.pivot)) {
            return Fail(at, "'pivot' must be [x, y]");
        }
        // The size before the push is the index the sprite is about to get, and the name is copied
        // here before the move can empty it.
        out_.byName_.emplace(sprite.name, out_.sprites_.size());
        out_.sprites_.push_back(std::move(sprite));
        return true;
    }

    bool ReadRect(const json& entry, const std::string& where, Rect& rect) {
        float v[4] = {};
        const auto it = entry.find("rect");
        if (it == entry.end() || !ReadFour(*it, v)) return Fail(where, "'rect' must be [x, y, width, height]");
        rect = {v[0], v[1], v[2], v[3]};
        // Touching the far edge is allowed: x 448 with width 64 fits a texture 512 wide. An empty
        // rect passes as well.
        const bool inside = rect.x >= 0 && rect.y >= 0 && rect.width >= 0 && rect.height >= 0 &&
                            rect.XMax() <= out_.size_.x && rect.YMax() <= out_.size_.y;
        return inside || Fail(where, "'rect' reaches outside the texture");
    }

    bool ReadBorder(const json& entry, const std::string& where, Sprite& sprite) {
        const auto it = entry.find("border");
        if (it == entry.end()) return true;
        float v[4] = {};
        if (!ReadFour(*it, v) || std::any_of(std::begin(v), std::end(v), [](float f) { return f < 0; })) {
            return Fail(where, "'border' must be [left, bottom, right, top], none negative");
        }
        sprite.border = {v[0], v[1], v[2], v[3]};
        // Opposite insets may use up the whole sprite: 20 + 20 fits a width of 40, 20 + 21 does
        // not.
        const bool fits = v[0] + v[2] <= sprite.rect.width && v[1] + v[3] <= sprite.rect.height;
        return fits || Fail(where, "'border' is wider or taller than the sprite");
    }

    SpriteAtlas& out_;
    std::string error_;
};

const SpriteAtlas* SpriteAtlas::Load(std::string_view atlasName) { return AtlasCache::Instance().Load(atlasName); }

std::unique_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string_view text, std::string_view atlasName, std::string& error) {
    // The false argument turns off exceptions, so a syntax error shows up as a discarded value.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "malformed JSON";
        return nullptr;
    }
    auto atlas = std::make_unique<SpriteAtlas>();
    atlas->name_ = std::string(atlasName);
    SpriteAtlasReader reader(*atlas);
    if (!reader.Read(document)) {
        error = reader.Error();
        return nullptr;
    }
    return atlas;
}

const Sprite* SpriteAtlas::Find(std::string_view spriteName) const {
    const auto it = byName_.find(spriteName);
    // Points into sprites_, so it is valid only as long as the atlas lives.
    return it == byName_.end() ? nullptr : &sprites_[it->second];
}

Rect SpriteAtlas::UvRect(const Sprite& sprite) const {
    // For a texture 256 wide, x 64 and width 32 become 0.25 and 0.125.
    return {sprite.rect.x / size_.x, sprite.rect.y / size_.y, sprite.rect.width / size_.x, sprite.rect.height / size_.y};
}

}  // namespace engine::ui
