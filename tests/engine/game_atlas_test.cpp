/*
 * Checks the shipped sprite atlases against their PNG files, the sprite names used in code and the
 * names used in layout JSON. Atlases are loaded by name through SpriteAtlas, while textures and
 * layouts are found through Resources and then read straight from disk. The helpers gather names
 * or read sizes and leave judging to the tests. Missing atlases stop a test at once, but missing
 * sprites are reported one by one, so a single run lists them all.
 */
#include <gtest/gtest.h>

#include "support/FreshEngineTest.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/SpriteAtlas.h"

// The atlases shipped in assets/Atlas (drawn by tools/gen_atlas.py), read through the same loader
// and asset folder as the game. A renamed or dropped sprite would only show as a blank image at
// run time, so every name the game code asks for is checked here.
namespace engine::ui {
namespace {

namespace fs = std::filesystem;

constexpr std::array kAtlases = {"UI", "Common"};

// Sprite names the game code builds or names itself; all of them are looked up in "UI".
std::vector<std::string> GameSpriteNames() {
    // Comes to 65 names: 30 theme pairs such as "1000_1" to "1002_10", 3 worlds, 10 ranks, 6 packs
    // and 16 single names. A name added to the game code has to be added here by hand to be
    // covered.
    std::vector<std::string> names;
    for (int theme = 1000; theme <= 1002; ++theme) {
        for (int index = 1; index <= 10; ++index) names.push_back(std::to_string(theme) + "_" + std::to_string(index));
    }
    for (int world = 1; world <= 3; ++world) names.push_back("World_" + std::to_string(world));
    for (int rank = 1; rank <= 10; ++rank) names.push_back("ranking" + std::to_string(rank));
    for (int pack = 13; pack <= 18; ++pack) names.push_back("diamond_" + std::to_string(pack));
    for (const char* name : {"money5", "coin_02", "coin_35", "diamond_11", "ads06", "chest_16", "chest_20",
                             "Upgrade_Treasure", "energy", "Bonus_5B", "WhirlwindADIcon", "btn_icon_cyclone",
                             "Icon_WhiteIcon_Arrow_Up", "card", "card3", "star"}) {
        names.emplace_back(name);
    }
    return names;
}

// Width and height from a PNG file's header, or nothing when it is not a PNG.
std::optional<std::pair<uint32_t, uint32_t>> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Just enough of the file: the 8 byte signature, the header chunk's length and type (4 bytes
    // each), then width at 16 and height at 20.
    std::array<unsigned char, 24> head{};
    // Also fails for a file that can't be opened or is shorter than 24 bytes.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return std::nullopt;
    // PNG stores numbers with the high byte first: 00 00 08 00 reads as 8 << 8 = 2048. Each byte
    // is widened to unsigned before the shift, since a top byte of 0x80 or more would not fit a
    // signed int.
    const auto big = [&](size_t at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | uint32_t(head[at + 3]);
    };
    return std::make_pair(big(16), big(20));
}

// Every {"atlas": ..., "sprite": ...} pair anywhere in a layout document.
void CollectSpriteRefs(const nlohmann::json& node, std::vector<std::pair<std::string, std::string>>& out) {
    if (node.is_object()) {
        const auto atlas = node.find("atlas");
        const auto sprite = node.find("sprite");
        // An empty sprite name counts as no reference, and a pair with a non-string value is
        // passed over.
        if (atlas != node.end() && sprite != node.end() && atlas->is_string() && sprite->is_string() &&
            !sprite->get<std::string>().empty()) {
            out.emplace_back(atlas->get<std::string>(), sprite->get<std::string>());
        }
    }
    // Covers arrays as well as objects, and goes on below an object that was itself a match, so
    // nested references are found too.
    if (node.is_structured()) {
        for (const auto& child : node) CollectSpriteRefs(child, out);
    }
}

// Strict comparisons let neighbours share an edge: a sprite ending at x = 10 and one starting at
// 10 give 10 < 10, which is false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

class GameAtlasTest : public test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        // Capturing starts before a test loads anything, so a message logged while loading ends up
        // in the sink.
        sink = Log::Instance().Capture();
    }

    std::shared_ptr<MemoryLogSink> sink;
};

TEST_F(GameAtlasTest, EveryAtlasLoadsAndMatchesItsTexture) {
    for (const char* name : kAtlases) {
        SCOPED_TRACE(name);
        const SpriteAtlas* atlas = SpriteAtlas::Load(name);
        ASSERT_NE(atlas, nullptr);
        EXPECT_FALSE(atlas->Sprites().empty());
        EXPECT_LE(atlas->Size().x, 2048);
        EXPECT_LE(atlas->Size().y, 2048);

        const std::optional<fs::path> texture = Resources::Instance().Locate(atlas->TexturePath());
        ASSERT_TRUE(texture.has_value()) << atlas->TexturePath();
        const auto pixels = PngSize(*texture);
        ASSERT_TRUE(pixels.has_value()) << texture->string() << " is not a PNG";
        // Exact comparison works here because whole pixel counts of this size have an exact float
        // value.
        EXPECT_EQ(float(pixels->first), atlas->Size().x) << "the JSON and the PNG were drawn apart";
        EXPECT_EQ(float(pixels->second), atlas->Size().y);
    }
    // A load that succeeds but logs something still fails the test.
    EXPECT_TRUE(sink->Entries().empty());
}

TEST_F(GameAtlasTest, SpritesDoNotOverlap) {
    for (const char* name : kAtlases) {
        SCOPED_TRACE(name);
        const SpriteAtlas* atlas = SpriteAtlas::Load(name);
        ASSERT_NE(atlas, nullptr);
        const auto& sprites = atlas->Sprites();
        for (size_t i = 0; i < sprites.size(); ++i) {
            // Overlap relies on positive extents: a rect with a negative width ends before it
            // starts and could slip past it.
            EXPECT_GT(sprites[i].rect.width, 0) << sprites[i].name;
            EXPECT_GT(sprites[i].rect.height, 0) << sprites[i].name;
            // Starting at i + 1 tests each pair once and keeps a sprite from being compared with
            // itself.
            for (size_t j = i + 1; j < sprites.size(); ++j) {
                EXPECT_FALSE(Overlap(sprites[i].rect, sprites[j].rect)) << sprites[i].name << " and " << sprites[j].name;
            }
        }
    }
}

TEST_F(GameAtlasTest, TheUiAtlasHoldsEverySpriteTheGameNames) {
    const SpriteAtlas* atlas = SpriteAtlas::Load("UI");
    ASSERT_NE(atlas, nullptr);
    for (const std::string& name : GameSpriteNames()) {
        EXPECT_NE(atlas->Find(name), nullptr) << "UI/" << name;
    }
}

TEST_F(GameAtlasTest, StretchedSpritesAreNineSliced) {
    // A nine-sliced sprite keeps its corners at their own size while the middle stretches. The
    // test asks for a border to be set, not for a particular width.
    const std::vector<std::pair<std::string, std::string>> sliced = {
        {"UI", "card"},           {"UI", "card3"},          {"Common", "common_tip_bg"}, {"Common", "panel_bg"},
        {"Common", "panel_inner"}, {"Common", "btn_green"},  {"Common", "btn_grey"},      {"Common", "btn_blue"},
        {"Common", "btn_orange"}, {"Common", "btn_red"},    {"Common", "progress_bg"},   {"Common", "progress_fill_green"},
    };
    for (const auto& [atlasName, spriteName] : sliced) {
        const SpriteAtlas* atlas = SpriteAtlas::Load(atlasName);
        ASSERT_NE(atlas, nullptr) << atlasName;
        const Sprite* sprite = atlas->Find(spriteName);
        ASSERT_NE(sprite, nullptr) << atlasName << "/" << spriteName;
        EXPECT_FALSE(sprite->border.IsZero()) << atlasName << "/" << spriteName;
    }
}

TEST_F(GameAtlasTest, EverySpriteALayoutNamesExists) {
    const fs::path root = Resources::Instance().Root();
    std::vector<std::pair<std::string, std::string>> refs;
    size_t layouts = 0;
    for (const char* folder : {"ui", "Prefab"}) {
        std::error_code error;
        // Either folder may be missing, and the error_code overload turns that into false without
        // throwing. The layout count below keeps the test from passing when nothing was read.
        if (!fs::is_directory(root / folder, error)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder, error)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            // The last argument turns off exceptions, so broken JSON gives a discarded value and
            // the assertion can name the file.
            const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
            ASSERT_FALSE(document.is_discarded()) << entry.path().string();
            CollectSpriteRefs(document, refs);
            ++layouts;
        }
    }
    ASSERT_GT(layouts, 0u) << "no layouts under " << root.string();
    for (const auto& [atlasName, spriteName] : refs) {
        const SpriteAtlas* atlas = SpriteAtlas::Load(atlasName);
        ASSERT_NE(atlas, nullptr) << "atlas " << atlasName;
        EXPECT_NE(atlas->Find(spriteName), nullptr) << atlasName << "/" << spriteName;
    }
}

}  // namespace
}  // namespace engine::ui
