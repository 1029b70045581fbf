/*
 * Checks how sprite atlases are read from JSON, looked up by name and refused when malformed. The
 * fixture tests go through Load, which finds an atlas below the asset root, keeps the result and
 * logs failures to the captured sink. The parser test passes text directly to Parse and reads the
 * reason from its error string, so it needs no files or log.
 */
#include <gtest/gtest.h>

#include "support/FreshEngineTest.h"

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine::ui {
namespace {

class SpriteAtlasTest : public test::FreshEngineTest {
protected:
    // Capture starts before the first Load, so a failure logged while loading can be counted.
    void SetUp() override {
        FreshEngineTest::SetUp();
        sink = Log::Instance().Capture();
        Resources::Instance().SetRoot(TORNADO_TEST_ASSET_DIR);
    }

    std::shared_ptr<MemoryLogSink> sink;
};

TEST_F(SpriteAtlasTest, LoadReadsTheSpritesWithTheirDefaults) {
    const SpriteAtlas* atlas = SpriteAtlas::Load("Test");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->Name(), "Test");
    EXPECT_EQ(atlas->TexturePath(), "Atlas/Test.png");
    EXPECT_EQ(atlas->Size(), Vec2(256, 128));
    EXPECT_EQ(atlas->Sprites().size(), 3u);

    const Sprite* coin = atlas->Find("Coin");
    ASSERT_NE(coin, nullptr);
    // Coin shows the defaults: a centred pivot and no border. Panel below sets its own values for
    // both.
    EXPECT_EQ(coin->rect, Rect(0, 0, 64, 64));
    EXPECT_EQ(coin->pivot, Vec2(0.5f, 0.5f));
    EXPECT_TRUE(coin->border.IsZero());

    const Sprite* panel = atlas->Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->NaturalSize(), Vec2(96, 48));
    EXPECT_EQ(panel->pivot, Vec2(0, 1));
    EXPECT_EQ(panel->border, (SpriteBorder{10, 8, 12, 6}));
    // The UV rectangle is the pixel rectangle divided by the 256 x 128 texture: x is 64 / 256 =
    // 0.25, the width 96 / 256 = 0.375 and the height 48 / 128 = 0.375.
    EXPECT_EQ(atlas->UvRect(*panel), Rect(0.25f, 0, 0.375f, 0.375f));

    EXPECT_EQ(atlas->Find("coin"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(atlas->Find("Nope"), nullptr);
    EXPECT_TRUE(sink->Entries().empty());
}

TEST_F(SpriteAtlasTest, LoadIsCachedAndAFailureIsLoggedOnce) {
    // Comparing pointers shows that the second call returns the same atlas object. Failures are
    // remembered too: the repeated calls below give null again without a second message.
    EXPECT_EQ(SpriteAtlas::Load("Test"), SpriteAtlas::Load("Test"));

    EXPECT_EQ(SpriteAtlas::Load("Missing"), nullptr);
    EXPECT_EQ(SpriteAtlas::Load("Missing"), nullptr);
    EXPECT_EQ(sink->Count("SpriteAtlas: atlas not found: Atlas/Missing"), 1u);

    EXPECT_EQ(SpriteAtlas::Load("Broken"), nullptr);
    EXPECT_EQ(SpriteAtlas::Load("Broken"), nullptr);
    EXPECT_EQ(sink->Count("SpriteAtlas: malformed atlas Atlas/Broken: malformed JSON"), 1u);
}

TEST(SpriteAtlasParseTest, MalformedAtlasesAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Limits are tested just past the edge. A rect at x 4 with width 5 ends at 9 in an 8 pixel
    // texture, and borders of 2 and 3 need 5 pixels of a sprite 4 wide. Misspelt keys and repeated
    // names are errors, not ignored.
    const Case cases[] = {
        {R"([])", "expected an object"},
        {R"({"size": [8, 8], "sprites": []})", "texture"},
        {R"({"texture": "a.png", "size": [0, 8], "sprites": []})", "size"},
        {R"({"texture": "a.png", "size": [8, 8]})", "sprites: expected a list"},
        {R"({"texture": "a.png", "size": [8, 8], "sprites": [{"rect": [0, 0, 1, 1]}]})", "needs a name"},
        {R"({"texture": "a.png", "size": [8, 8], "sprites": [{"name": "a", "rect": [0, 0, 1]}]})", "'rect' must be"},
        {R"({"texture": "a.png", "size": [8, 8], "sprites": [{"name": "a", "rect": [4, 0, 5, 1]}]})", "outside"},
        {R"({"texture": "a.png", "size": [8, 8], "sprites": [{"name": "a", "rect": [0, 0, 4, 4], "border": [2, 0, 3, 0]}]})",
         "wider or taller"},
        {R"({"texture": "a.png", "size": [8, 8], "sprites": [{"name": "a", "rect": [0, 0, 4, 4], "border": [-1, 0, 0, 0]}]})",
         "none negative"},
        {R"({"texture": "a.png", "size": [8, 8], "sprites": [{"name": "a", "rect": [0, 0, 4, 4], "pivot": 0.5}]})", "'pivot'"},
        {R"({"texture": "a.png", "size": [8, 8], "sprites": [{"name": "a", "rect": [0, 0, 4, 4], "boarder": [1, 1, 1, 1]}]})",
         "unknown key 'boarder'"},
        {R"({"texture": "a.png", "size": [8, 8], "sprites": [{"name": "a", "rect": [0, 0, 1, 1]}, {"name": "a", "rect": [0, 0, 1, 1]}]})",
         "listed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Declared inside the loop so that each reason is matched against the message of its own
        // document.
        std::string error;
        EXPECT_EQ(SpriteAtlas::Parse(c.json, "T", error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine::ui
