/*
 * Renders small interface scenes through UiRenderer into an offscreen framebuffer and checks the
 * pixels read back, and in places the number of draw calls. A test builds canvases, images, texts
 * or models with the fixture's helpers, calls Render, which draws and copies the framebuffer into
 * pixels_, and then probes that copy with At, LitPixels or Bounds. A change to the scene therefore
 * shows in the probes only after another Render. The derived fixtures add a sprite atlas written
 * to a scratch directory, box models, or a camera for world-space canvases.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/FreshEngineTest.h"
#include "support/OffscreenGl.h"
#include "support/ScratchDir.h"
#include "support/UiRect.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/sdl/UiRenderer.h"

namespace platform {
namespace {

using engine::Color;
using engine::Node;
using engine::Rect;
using namespace engine::ui;

// The expected positions are worked out from this size. The world-space tests, for example, take
// half the height, 240 pixels, as 10 scene units at depth 10, which gives 24 pixels a unit.
constexpr int kUiWidth = 360;
constexpr int kUiHeight = 480;

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};

// Draws into a framebuffer object of its own, so the read-back does not depend on the driver's
// window surface.
class UiRenderTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        // The base part runs before the skip, since TearDown calls its counterpart even when no GL
        // context could be had.
        FreshEngineTest::SetUp();
        engine::test::OffscreenGl& gl = engine::test::OffscreenGl::Shared(kUiWidth, kUiHeight);
        if (!gl.context) GTEST_SKIP() << gl.problem;
        ASSERT_EQ(SDL_GL_MakeCurrent(gl.window, gl.context), 0) << SDL_GetError();
        // Set before the first GL object is made, so a failed assertion further down still leads
        // to the clean-up. GL ignores the deletion of a name that is still 0.
        hasGl_ = true;

        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kUiWidth, kUiHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        // A depth buffer as the window has, for models drawn in the interface.
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kUiWidth, kUiHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

        // The reported screen size equals the framebuffer's and the size given to Draw, so a
        // canvas with this reference resolution maps one unit to one pixel.
        auto& system = engine::Services::Instance().QuietSystemService();
        system.screenWidth = kUiWidth;
        system.screenHeight = kUiHeight;
        ASSERT_TRUE(ui_.Init());
    }

    void TearDown() override {
        if (hasGl_) {
            ui_.Shutdown();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(1, &colour_);
            glDeleteRenderbuffers(1, &depth_);
        }
        FreshEngineTest::TearDown();
    }

    // A canvas whose units are the framebuffer's pixels.
    Node* MakeCanvas(int sortingOrder = 0) {
        Node* node = scene_.CreateNode("Canvas");
        auto* canvas = node->AddComponent<Canvas>();
        canvas->referenceResolution = {kUiWidth, kUiHeight};
        canvas->sortingOrder = sortingOrder;
        return node;
    }

    static Node* MakeRect(Node* parent, const std::string& name, Rect r) {
        return engine::test::MakeRect(parent, name, r);
    }

    static Image* MakeImage(Node* parent, const std::string& name, Rect r, Color color) {
        auto* image = MakeRect(parent, name, r)->AddComponent<Image>();
        image->color = color;
        return image;
    }

    static Text* MakeText(Node* parent, const std::string& name, Rect r, const std::string& content) {
        auto* text = MakeRect(parent, name, r)->AddComponent<Text>();
        text->text = content;
        text->fontSize = 28;
        text->alignment = TextAlignment::MiddleLeft;
        return text;
    }

    // `sceneDepth`: what the depth buffer holds when the interface is drawn, as the scene left it.
    void Render(float sceneDepth = 1) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, kUiWidth, kUiHeight);
        glClearColor(0, 0, 0, 1);
        // The clear depth is context state that outlives this call, so it goes back to 1 right
        // after the clear. A later clear that does not set it would otherwise fill with the
        // scene's value.
        glClearDepth(sceneDepth);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearDepth(1);
        ui_.Draw(scene_, kUiWidth, kUiHeight);
        glFinish();
        // Zeroing first means that a read that fails leaves black, not the pixels of an earlier
        // Render in the same test.
        pixels_.assign(static_cast<size_t>(kUiWidth) * kUiHeight * 4, 0);
        // Rows follow one another without padding, which is how At and SavePng compute their
        // offsets.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kUiWidth, kUiHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }

    // y up from the bottom, like the canvas.
    Pixel At(int x, int y) const {
        // Four bytes a pixel, row by row: (2, 1) is at byte (360 + 2) * 4 = 1448. There is no
        // range check, so x must lie in 0 to 359 and y in 0 to 479.
        const unsigned char* p = pixels_.data() + (static_cast<size_t>(y) * kUiWidth + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    static bool Near(Pixel p, int r, int g, int b) {
        // Leaves room for rounding: half of 255 may come back as 127 or 128, and both pass for
        // 128. Alpha is not compared.
        constexpr int kTolerance = 3;
        return std::abs(p.r - r) <= kTolerance && std::abs(p.g - g) <= kTolerance && std::abs(p.b - b) <= kTolerance;
    }

    // Pixels in the rect that are not the black background.
    int LitPixels(const Rect& r) const {
        int lit = 0;
        // The edges are cut to whole pixels and the upper ones are left out: a rect at 20 with
        // width 320 covers columns 20 to 339. It must lie inside the framebuffer, as At requires.
        for (int y = static_cast<int>(r.YMin()); y < static_cast<int>(r.YMax()); ++y) {
            for (int x = static_cast<int>(r.XMin()); x < static_cast<int>(r.XMax()); ++x) {
                const Pixel p = At(x, y);
                if (p.r + p.g + p.b > 60) ++lit;
            }
        }
        return lit;
    }

    // The smallest rect holding every pixel in `r` that matches `lit`; empty when none does.
    template <class Lit>
    Rect Bounds(const Rect& r, Lit lit) const {
        // The start values are inside out, so the first matching pixel sets all four, and x1 still
        // being -1 afterwards means that none matched.
        int x0 = kUiWidth, y0 = kUiHeight, x1 = -1, y1 = -1;
        for (int y = static_cast<int>(r.YMin()); y < static_cast<int>(r.YMax()); ++y) {
            for (int x = static_cast<int>(r.XMin()); x < static_cast<int>(r.XMax()); ++x) {
                if (!lit(At(x, y))) continue;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
        if (x1 < 0) return {};
        // The last matching pixel belongs to the rect, hence the added one: a single lit pixel at
        // (5, 7) gives x 5 to 6 and y 7 to 8.
        return Rect::FromMinMax({static_cast<float>(x0), static_cast<float>(y0)},
                                {static_cast<float>(x1 + 1), static_cast<float>(y1 + 1)});
    }

    // Same threshold as LitPixels: the channels' sum has to pass 60, so a faint edge pixel such as
    // (20, 20, 20) counts as background.
    static bool Bright(Pixel p) { return p.r + p.g + p.b > 60; }

    void SavePng(const std::string& path) const {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kUiWidth, kUiHeight, 32, SDL_PIXELFORMAT_RGBA32);
        // A failed assertion here leaves this helper alone; the calling test goes on to its pixel
        // checks.
        ASSERT_NE(surface, nullptr);
        for (int row = 0; row < kUiHeight; ++row) {
            // GL gives the bottom row first and a PNG begins at the top, so surface row 0 takes
            // row 479 of the read-back. The target steps by pitch, since SDL may pad its rows.
            std::memcpy(static_cast<unsigned char*>(surface->pixels) + static_cast<ptrdiff_t>(row) * surface->pitch,
                        pixels_.data() + static_cast<size_t>(kUiHeight - 1 - row) * kUiWidth * 4, kUiWidth * 4);
        }
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
    }

    engine::Scene scene_;
    UiRenderer ui_;
    std::vector<unsigned char> pixels_;

private:
    bool hasGl_ = false;
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
};

TEST_F(UiRenderTest, DrawsPanelFilledBarAndTextsInEveryScript) {
    Node* canvas = MakeCanvas();
    MakeImage(canvas, "Panel", {20, 380, 320, 80}, Color(0.2f, 0.6f, 0.9f));
    Image* bar = MakeImage(canvas, "Bar", {20, 340, 320, 24}, Color(1, 0.2f, 0.2f));
    bar->type = ImageType::Filled;
    // The bar runs from x 20 to 340, so its filled half ends at 180. The probes at 160 and 200 lie
    // 20 pixels to either side of that edge.
    bar->SetFillAmount(0.5f);
    struct Label {
        const char* name;
        const char* text;
    };
    const Label labels[] = {
        {"Latin", "Tornado City 123"}, {"Chinese", "龙卷风城市"},       {"Thai", "พายุทอร์นาโด"},
        {"Cyrillic", "Торнадо город"}, {"Vietnamese", "Lốc xoáy Thành phố"}, {"Japanese", "竜巻のまち"},
        {"Korean", "토네이도 도시"},
    };
    std::vector<Rect> rects;
    float y = 290;
    for (const Label& label : labels) {
        rects.push_back({20, y, 320, 40});
        MakeText(canvas, label.name, rects.back(), label.text);
        // Seven rects, 40 pixels high at steps of 42, go from 290 down to 38, which keeps them
        // apart and inside the framebuffer.
        y -= 42;
    }

    Render();
    SavePng((std::filesystem::temp_directory_path() / "ui_render_test.png").string());

    EXPECT_TRUE(Near(At(180, 420), 51, 153, 230)) << "panel centre";
    EXPECT_TRUE(Near(At(60, 352), 255, 51, 51)) << "filled half of the bar";
    EXPECT_TRUE(Near(At(160, 352), 255, 51, 51)) << "filled half of the bar";
    EXPECT_TRUE(Near(At(200, 352), 0, 0, 0)) << "empty half of the bar";
    EXPECT_TRUE(Near(At(330, 352), 0, 0, 0)) << "empty half of the bar";
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_GT(LitPixels(rects[i]), 50) << labels[i].name << " text drew no glyphs";
    }
}

TEST_F(UiRenderTest, MasksClipTheirDescendantsAndNestedMasksIntersect) {
    Node* canvas = MakeCanvas();
    Node* outer = MakeRect(canvas, "Outer", {40, 40, 200, 200});
    outer->AddComponent<RectMask>();
    Node* inner = MakeRect(outer, "Inner", {100, -20, 200, 200});  // canvas x 140..340, y 20..220
    inner->AddComponent<RectMask>();
    // The fill spans x -60 to 740 and y -180 to 620 on the canvas, more than the whole
    // framebuffer, so a black pixel below is the masks' doing.
    MakeImage(inner, "Fill", {-200, -200, 800, 800}, Color::White());

    Render();

    // Inside both masks: canvas x 140..240, y 40..220.
    EXPECT_TRUE(Near(At(190, 130), 255, 255, 255));
    // This probe and the next sit just inside opposite corners of the common area, so a mask that
    // clips a few pixels too early fails here.
    EXPECT_TRUE(Near(At(141, 41), 255, 255, 255));
    EXPECT_TRUE(Near(At(238, 218), 255, 255, 255));
    // Inside one mask only, then outside both.
    EXPECT_TRUE(Near(At(100, 130), 0, 0, 0)) << "inside the outer mask only";
    EXPECT_TRUE(Near(At(290, 130), 0, 0, 0)) << "inside the inner mask only";
    EXPECT_TRUE(Near(At(190, 30), 0, 0, 0)) << "inside the inner mask only";
    EXPECT_TRUE(Near(At(190, 230), 0, 0, 0)) << "inside the outer mask only";
    EXPECT_TRUE(Near(At(10, 10), 0, 0, 0));
}

TEST_F(UiRenderTest, HigherSortingOrderAndLaterSiblingsDrawOnTop) {
    Node* top = MakeCanvas(5);
    // The probes at y 50 read this stack from the left: x 50 lies in both canvases' images, 120 in
    // the red one alone, and 175 where blue lies over red.
    MakeImage(top, "Top", {0, 0, 100, 100}, Color::Green());
    Node* bottom = MakeCanvas(1);  // later in the scene, yet below
    MakeImage(bottom, "Bottom", {0, 0, 200, 100}, Color::Red());
    MakeImage(bottom, "Over", {150, 0, 50, 100}, Color::Blue());
    // Two ways of hiding are tried: here the node is inactive, on the next line the node stays
    // active and its image component is disabled.
    MakeImage(bottom, "Hidden", {0, 150, 100, 100}, Color::White())->node().SetActive(false);
    MakeImage(bottom, "Off", {100, 150, 100, 100}, Color::White())->SetEnabled(false);
    Image* faded = MakeImage(bottom, "Faded", {200, 150, 100, 100}, Color::White());
    faded->node().AddComponent<CanvasGroup>()->alpha = 0.5f;

    Render();

    EXPECT_TRUE(Near(At(50, 50), 0, 255, 0));
    EXPECT_TRUE(Near(At(120, 50), 255, 0, 0));
    EXPECT_TRUE(Near(At(175, 50), 0, 0, 255));
    EXPECT_TRUE(Near(At(50, 200), 0, 0, 0)) << "inactive node drawn";
    EXPECT_TRUE(Near(At(150, 200), 0, 0, 0)) << "disabled image drawn";
    EXPECT_TRUE(Near(At(250, 200), 128, 128, 128)) << "group alpha not applied";
    // Four images are drawn, from two canvases, so a call for each image would give four.
    EXPECT_LE(ui_.LastDrawCalls(), 2) << "plain quads of one texture and one clip share a call";
}

// Tiles with their labels in turn, the way a shop list is built. The tiles share the glyph
// page's draw call through its white corner, yet each keeps its exact colour and each label
// still shows over its own tile.
TEST_F(UiRenderTest, PanelsAndLabelsInTurnShareADrawCallAndKeepPaintersOrder) {
    Node* canvas = MakeCanvas();
    constexpr int kTiles = 4;
    for (int i = 0; i < kTiles; ++i) {
        // The tiles start at y 20, 130, 240 and 350 and are 90 high, so none touches its
        // neighbour.
        Image* tile = MakeImage(canvas, "Tile", {20, 20 + 110.0f * static_cast<float>(i), 300, 90}, Color(0, 0.4f, 1));
        // The label is the tile's child, so its rect counts from the tile's corner and covers
        // canvas x 30 to 230. The probe at x 300 below therefore meets bare tile.
        Text* label = MakeText(&tile->node(), "Label", {10, 10, 200, 70}, "HHHH");
        label->color = Color(1, 1, 0);
    }
    Render();

    EXPECT_LE(ui_.LastDrawCalls(), 2) << "the first tile comes before any glyph page, then one call holds the rest";
    for (int i = 0; i < kTiles; ++i) {
        const int y = 20 + 110 * i;
        EXPECT_TRUE(Near(At(300, y + 45), 0, 102, 255)) << "tile " << i << " is its colour, not tinted by the page";
        const Rect yellow = Bounds({20, static_cast<float>(y), 300, 90}, [](Pixel p) { return p.r > 200 && p.b < 80; });
        EXPECT_GT(yellow.width, 40) << "label " << i << " shows over its tile";
    }
}

TEST_F(UiRenderTest, TextWrapsToItsRectAndFollowsTheAlignment) {
    Node* canvas = MakeCanvas();
    struct Case {
        const char* text;
        TextAlignment alignment;
        Rect rect;
        int lines;
    };
    const Case cases[] = {
        {"Storm Storm Storm", TextAlignment::UpperLeft, {10, 300, 120, 170}, 3},
        {"龙卷风龙卷风龙卷风", TextAlignment::MiddleRight, {180, 300, 120, 170}, 3},
        {"One\nTwo", TextAlignment::LowerCenter, {10, 20, 300, 170}, 2},
    };
    for (const Case& c : cases) MakeText(canvas, c.text, c.rect, c.text)->alignment = c.alignment;

    Render();
    SavePng((std::filesystem::temp_directory_path() / "ui_render_layout.png").string());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Rect ink = Bounds(c.rect, Bright);
        // Without ink the slacks below would be measured from an empty rect, so the test stops
        // here.
        ASSERT_GT(ink.width, 0);
        // 28-pixel text: a line is 30 to 40 pixels apart, a glyph not higher than that.
        EXPECT_GT(ink.height, 30 * (c.lines - 1));
        EXPECT_LT(ink.height, 40 * c.lines);
        EXPECT_LE(ink.width, c.rect.width + 1) << "a line wider than its rect";
        // Slack is the gap between the ink and a side of the rect. Three lines under 120 pixels in
        // a rect 170 high leave more than 50 to spare, and where that space gathers gives away the
        // vertical alignment.
        const float slackLeft = ink.XMin() - c.rect.XMin(), slackRight = c.rect.XMax() - ink.XMax();
        const float slackBelow = ink.YMin() - c.rect.YMin(), slackAbove = c.rect.YMax() - ink.YMax();
        switch (c.alignment) {
            case TextAlignment::UpperLeft:
                EXPECT_LT(slackLeft, 6);
                EXPECT_LT(slackAbove, 15);
                EXPECT_GT(slackBelow, 30);
                break;
            case TextAlignment::MiddleRight:
                EXPECT_LT(slackRight, 6);
                EXPECT_NEAR(slackAbove, slackBelow, 12);
                break;
            default:
                EXPECT_NEAR(slackLeft, slackRight, 6);
                EXPECT_LT(slackBelow, 15);
                EXPECT_GT(slackAbove, 30);
                break;
        }
    }
}

TEST_F(UiRenderTest, ABestFitLabelShrinksIntoItsRectWhereAPlainOneOverflowsIt) {
    Node* canvas = MakeCanvas();
    // The rects span y 300 to 340 and 150 to 190, and the bands below reach 20 pixels further up
    // and down. The bands do not meet, so ink spilled by one label within its band is not counted
    // for the other.
    const Rect plainRect{20, 300, 100, 40}, fittedRect{20, 150, 100, 40};
    // Measured in the whole band around each rect, so ink that spills over shows.
    const Rect plainBand{0, 280, kUiWidth, 80}, fittedBand{0, 130, kUiWidth, 80};
    MakeText(canvas, "plain", plainRect, "Исследования")->alignment = TextAlignment::MiddleCenter;
    Text* fitted = MakeText(canvas, "fitted", fittedRect, "Исследования");
    fitted->alignment = TextAlignment::MiddleCenter;
    // Word, font size, alignment and rect size are the same for both labels, so a difference in
    // the ink comes from this flag.
    fitted->bestFit = true;

    Render();
    const Rect spilled = Bounds(plainBand, Bright), kept = Bounds(fittedBand, Bright);
    ASSERT_GT(kept.width, 0);
    // At 28 px the word is wider than the rect: cut onto a second line, it spills out.
    EXPECT_GT(spilled.height, plainRect.height + 5);
    EXPECT_LE(kept.height, fittedRect.height + 1);
    EXPECT_LE(kept.width, fittedRect.width + 1);
    EXPECT_GE(kept.XMin(), fittedRect.XMin() - 1);
    EXPECT_LE(kept.XMax(), fittedRect.XMax() + 1);
    // More than 80 of the rect's 100 pixels have to be used; without this bound a tiny text would
    // pass the checks above.
    EXPECT_GT(kept.width, fittedRect.width * 0.8f) << "shrunk no further than needed";
}

TEST_F(UiRenderTest, RichTextColoursRunsAndShowsSpriteMarkers) {
    Node* canvas = MakeCanvas();
    Text* text = MakeText(canvas, "Reward", {20, 200, 320, 60}, "<color=#FF0000>Red</color> and <sprite=0> 100");
    text->color = Color::White();
    // The same red markup with rich text switched off. No colour is set, so the white check at the
    // end also relies on the default text colour being near white.
    MakeText(canvas, "Plain", {20, 100, 320, 60}, "<color=#FF0000>Red</color>")->richText = false;

    Render();
    SavePng((std::filesystem::temp_directory_path() / "ui_render_rich.png").string());

    const auto red = [](Pixel p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    const auto white = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    // The three colour tests exclude one another: red needs green below 60, gold needs it above
    // 150 with blue below 90, and white needs blue above 200. The boxes are thus measured from
    // separate pixels.
    const auto gold = [](Pixel p) { return p.r > 200 && p.g > 150 && p.b < 90; };
    const Rect reward{20, 200, 320, 60};
    const Rect redInk = Bounds(reward, red);
    const Rect whiteInk = Bounds(reward, white);
    const Rect coin = Bounds(reward, gold);
    ASSERT_GT(redInk.width, 0);
    ASSERT_GT(whiteInk.width, 0);
    ASSERT_GT(coin.width, 0) << "no box for the sprite marker";
    EXPECT_LT(redInk.XMax(), whiteInk.XMax()) << "the red run comes first";
    EXPECT_GT(coin.XMin(), redInk.XMax());
    EXPECT_GT(coin.width, 10);
    EXPECT_EQ(Bounds({20, 100, 320, 60}, red).width, 0) << "markup read with rich text off";
    EXPECT_GT(Bounds({20, 100, 320, 60}, white).width, 150) << "the tags show as typed";
}

// A 32 x 32 atlas. Its lower half (atlas rects count from the bottom): "Frame", red with a
// 4-pixel border and a green middle, and "Dot", blue. Its upper half: "Top", cyan, with a white
// 6 x 4 corner at the top right that no sprite's middle reaches, for plain colour.
class UiAtlasRenderTest : public UiRenderTest {
protected:
    void SetUp() override {
        UiRenderTest::SetUp();
        // GTEST_SKIP in the base SetUp returns from that function alone, so this one has to ask
        // before it goes on. After a skip root_ stays empty and TearDown removes nothing.
        if (IsSkipped()) return;
        root_ = tornado::test::ScratchPath("ui_render_test_assets");
        std::filesystem::create_directories(root_ / "Atlas");
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        for (int row = 0; row < 32; ++row) {  // the file's rows run from the top
            // Counts rows within the lower half: row 16 gives 0 and row 31 gives 15. It is
            // negative in the upper half, where the colour is chosen before border is looked at.
            const int y = row - 16;
            for (int x = 0; x < 32; ++x) {
                const bool border = x < 4 || x >= 12 || y < 4 || y >= 12;
                // The first case that fits wins, so the order matters: the white corner is part of
                // the upper half, and the blue square is picked before the border is asked about.
                // In row 20, where y is 4, x 2 is red because of its column and x 6 is green.
                const Uint32 colour = row < 4 && x >= 26 ? SDL_MapRGBA(surface->format, 255, 255, 255, 255)
                                      : row < 16             ? SDL_MapRGBA(surface->format, 0, 255, 255, 255)
                                      : x >= 16 ? SDL_MapRGBA(surface->format, 0, 0, 255, 255)
                                      : border  ? SDL_MapRGBA(surface->format, 255, 0, 0, 255)
                                                : SDL_MapRGBA(surface->format, 0, 255, 0, 255);
                // The pitch is in bytes and a pixel takes four, so row * pitch / 4 is the index of
                // the row's first pixel.
                static_cast<Uint32*>(surface->pixels)[row * surface->pitch / 4 + x] = colour;
            }
        }
        ASSERT_EQ(IMG_SavePNG(surface, (root_ / "Atlas" / "Test.png").c_str()), 0);
        SDL_FreeSurface(surface);
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // SetRoot points the resources at the directory. The rect of "Frame", [0, 0, 16, 16],
        // means rows 16 to 31 of the PNG.
        std::ofstream(root_ / "Atlas" / "Test.json") << R"({"texture": "Test.png", "size": [32, 32], "sprites": [
            {"name": "Frame", "rect": [0, 0, 16, 16], "border": [4, 4, 4, 4]},
            {"name": "Dot", "rect": [16, 0, 16, 16]},
            {"name": "Top", "rect": [0, 16, 32, 16]}]})";
        engine::Resources::Instance().SetRoot(root_);
    }

    void TearDown() override {
        // With an error code remove_all reports a failure instead of throwing, so the base
        // TearDown is still reached.
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
        UiRenderTest::TearDown();
    }

    std::filesystem::path root_;
};

TEST_F(UiAtlasRenderTest, SlicedKeepsItsBorderAndRadialFillSweepsFromItsOrigin) {
    Node* canvas = MakeCanvas();
    Image* frame = MakeImage(canvas, "Frame", {20, 300, 200, 100}, Color::White());
    frame->SetSprite("Test", "Frame");
    // The 16-pixel sprite is stretched to 200 x 100. Without slicing, its 4-pixel border would
    // grow to 50 pixels across and 25 up, and the green probes 40 pixels in from the left and 10
    // up from the bottom would be red.
    frame->type = ImageType::Sliced;
    Image* dial = MakeImage(canvas, "Dial", {20, 100, 160, 160}, Color::White());
    dial->SetSprite("Test", "Dot");
    dial->type = ImageType::Filled;
    dial->fillMethod = FillMethod::Radial360;
    dial->fillOrigin = 0;  // from the bottom, clockwise: towards the left first
    // A quarter of the full turn. The dial's centre is (100, 180), and the four probes below lie
    // 40 pixels from it in x and in y, one in each quarter.
    dial->SetFillAmount(0.25f);
    Image* missing = MakeImage(canvas, "Missing", {250, 100, 60, 60}, Color(1, 1, 0));
    missing->SetSprite("Test", "NoSuchSprite");
    Image* top = MakeImage(canvas, "Top", {250, 300, 60, 60}, Color::White());
    top->SetSprite("Test", "Top");

    Render();
    SavePng((std::filesystem::temp_directory_path() / "ui_render_atlas.png").string());

    EXPECT_TRUE(Near(At(22, 302), 255, 0, 0)) << "corner";
    EXPECT_TRUE(Near(At(120, 302), 255, 0, 0)) << "bottom edge keeps 4 pixels";
    EXPECT_TRUE(Near(At(120, 310), 0, 255, 0)) << "middle stretched";
    EXPECT_TRUE(Near(At(21, 350), 255, 0, 0)) << "left edge";
    // Filtering blends the first pixels of the middle with the border; a stretched border stays red.
    EXPECT_LT(At(26, 350).r, 200) << "left edge keeps 4 pixels";
    EXPECT_TRUE(Near(At(60, 350), 0, 255, 0)) << "middle stretched";
    EXPECT_TRUE(Near(At(217, 350), 255, 0, 0)) << "right edge";

    EXPECT_TRUE(Near(At(60, 140), 0, 0, 255)) << "bottom-left quarter filled";
    EXPECT_TRUE(Near(At(140, 140), 0, 0, 0)) << "bottom-right quarter";
    EXPECT_TRUE(Near(At(60, 220), 0, 0, 0)) << "top-left quarter";
    EXPECT_TRUE(Near(At(140, 220), 0, 0, 0)) << "top-right quarter";

    EXPECT_TRUE(Near(At(280, 130), 255, 255, 0)) << "a missing sprite draws its colour";
    EXPECT_TRUE(Near(At(280, 330), 0, 255, 255)) << "the texture is upside down";
    EXPECT_EQ(ui_.LastDrawCalls(), 1) << "the plain image reads the atlas' white corner and stays in its call";
}

// Atlas sprites and labels in turn. A sprite joins the atlas' earlier draw call only when no label
// drawn since lies under it; one that covers a label is drawn after it, so it stays on top.
TEST_F(UiAtlasRenderTest, SpritesShareACallOnlyWhereNoLaterLabelLiesUnderThem) {
    Node* canvas = MakeCanvas();
    const auto yellow = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b < 80; };
    MakeImage(canvas, "Under", {20, 20, 100, 100}, Color::White())->SetSprite("Test", "Dot");
    MakeText(canvas, "Label", {20, 20, 100, 100}, "HHHH")->color = Color(1, 1, 0);
    MakeImage(canvas, "Over", {60, 20, 100, 100}, Color::White())->SetSprite("Test", "Dot");
    Render();
    EXPECT_GT(Bounds({20, 20, 40, 100}, yellow).width, 10) << "the label shows left of the covering sprite";
    EXPECT_EQ(Bounds({60, 20, 100, 100}, yellow).width, 0) << "the covering sprite stays on top of the label";
    // Atlas, glyph page, atlas again: the second sprite lies over part of the label, so it cannot
    // go back into the first sprite's call.
    EXPECT_EQ(ui_.LastDrawCalls(), 3);

    // Moves the sprite to x 200 to 300, y 300 to 400. The nodes keep their order in the scene, so
    // the lower count comes from the position alone.
    scene_.Find("Canvas/Over")->GetComponent<RectTransform>()->SetAnchoredPosition({200, 300});
    Render();
    EXPECT_TRUE(Near(At(250, 350), 0, 0, 255)) << "the moved sprite";
    EXPECT_GT(Bounds({20, 20, 140, 100}, yellow).width, 50) << "the whole label shows";
    EXPECT_EQ(ui_.LastDrawCalls(), 2) << "clear of the label, the sprite joins the atlas' first call";
}

// 3D models in the interface: a slot rect holding a node without a rect, whose meshes are posed
// in canvas units times the scales down to them.
class UiModelRenderTest : public UiRenderTest {
protected:
    static engine::MeshRenderer* AddBox(Node* parent, const std::string& name, engine::Vec3 at, Color color) {
        Node* node = parent->CreateChild(name);
        node->SetLocalPosition(at);
        auto* mesh = node->AddComponent<engine::MeshRenderer>();
        // Nothing but the colour is set; the expected sizes in the tests take the shape to be a
        // box one local unit wide.
        mesh->color = color;
        return mesh;
    }
    // A slot rect with a "Model" node `side` canvas units per local unit, holding one box.
    static Node* MakeModel(Node* parent, Rect slot, float side, Color color) {
        // The model node has no rect and stands at its slot's centre: for a slot at 100 with side
        // 100 that is 150, and the tests count the box's edges from there.
        Node* model = MakeRect(parent, "Slot", slot)->CreateChild("Model");
        model->SetLocalScale({side, side, side});
        AddBox(model, "Box", {0, 0, 0}, color);
        return model;
    }
    // Asks for blue that leads the other channels by more than 40 instead of an exact value, so a
    // darker blue such as (0, 0, 110) passes and a grey does not.
    static bool Bluish(Pixel p) { return p.b > 100 && p.b > p.r + 40 && p.b > p.g + 40; }
};

TEST_F(UiModelRenderTest, AModelFillsItsPlaceScaledByTheCanvasAndTheScalesAboveItAndTurnsIn3D) {
    struct Case {
        const char* what;
        float yaw;             // the model node's turn about the vertical
        float slotScale;       // the slot's own scale, about its bottom-left corner
        float reference;       // canvas units across the framebuffer's width
        Rect expected;         // framebuffer pixels
    };
    // About 70.7 pixels, so the turned box reaches from x 114.6 to 185.4. Its expected height
    // stays 50, which leaves no room for a perspective that enlarges the nearer edge.
    const float diagonal = 50 * std::sqrt(2.0f);
    // A slot scale of 2 about the corner at 100 moves the centre to 200 and doubles the box to
    // 100, which gives 150 to 250. With 720 units across 360 pixels everything halves: centre 75,
    // side 25, so 62.5 to 87.5.
    const Case cases[] = {
        {"face on", 0, 1, kUiWidth, {125, 125, 50, 50}},
        {"turned 45 degrees: the box's diagonal across", 45, 1, kUiWidth, {150 - diagonal / 2, 125, diagonal, 50}},
        {"the slot's scale", 0, 2, kUiWidth, {150, 150, 100, 100}},
        {"a canvas at half scale", 0, 1, 2 * kUiWidth, {62.5f, 62.5f, 25, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (scene_.RootCount() > 0) scene_.DestroyImmediate(scene_.Root(0));
        // The nodes of the case before are gone by now; left in place, they would be measured
        // along with this one, as Bounds searches the whole framebuffer.
        Node* canvas = MakeCanvas();
        // The height follows the width at the framebuffer's ratio, 720 by 960 in the last case, so
        // both axes scale alike.
        canvas->GetComponent<Canvas>()->referenceResolution = {c.reference, c.reference * kUiHeight / kUiWidth};
        Node* model = MakeModel(canvas, {100, 100, 100, 100}, 50, Color::White());
        model->Parent()->SetLocalScale({c.slotScale, c.slotScale, 1});
        model->SetLocalEulerAngles({0, c.yaw, 0});
        Render();
        const Rect lit = Bounds({0, 0, kUiWidth, kUiHeight}, Bright);
        // Expected edges can fall between pixels, as at 62.5 or 114.6, hence a margin of a pixel
        // and a half.
        EXPECT_NEAR(lit.XMin(), c.expected.XMin(), 1.5f);
        EXPECT_NEAR(lit.XMax(), c.expected.XMax(), 1.5f);
        EXPECT_NEAR(lit.YMin(), c.expected.YMin(), 1.5f);
        EXPECT_NEAR(lit.YMax(), c.expected.YMax(), 1.5f);
    }
}

TEST_F(UiModelRenderTest, AModelCoversWhatCameBeforeItAndLaterSiblingsCoverIt) {
    Node* canvas = MakeCanvas();
    MakeImage(canvas, "Background", {0, 0, kUiWidth, kUiHeight}, Color::Red());
    MakeModel(canvas, {100, 100, 100, 100}, 60, Color::Blue());  // pixels 120 to 180
    // Begins at x 150, the middle of the model, so the probe at 130 meets the bare model and the
    // one at 170 the image over it.
    Image* over = MakeImage(canvas, "Over", {150, 0, 100, 300}, Color::Green());
    Render();
    EXPECT_TRUE(Near(At(50, 50), 255, 0, 0));
    EXPECT_TRUE(Bluish(At(130, 150))) << "the model covers the background";
    EXPECT_TRUE(Near(At(170, 150), 0, 255, 0)) << "the later image covers the model";
    EXPECT_EQ(ui_.LastDrawCalls(), 3) << "background, model, the image over it";

    // From x 300 and y 400 on, the image is clear of the model's 120 to 180, so drawing it before
    // the model changes no pixel.
    over->node().GetComponent<RectTransform>()->SetAnchoredPosition({300, 400});
    Render();
    EXPECT_TRUE(Bluish(At(170, 150)));
    EXPECT_EQ(ui_.LastDrawCalls(), 2) << "clear of the model, the image joins the background's call";
}

TEST_F(UiModelRenderTest, AModelsMeshesHideEachOtherByDepthButNotBehindTheScene) {
    Node* canvas = MakeCanvas();
    Node* model = MakeRect(canvas, "Slot", {100, 100, 100, 100})->CreateChild("Model");
    model->SetLocalScale({50, 50, 50});
    // A smaller z is nearer. This box spans x 125 to 175, and the offset of 0.3 times 50 puts the
    // far one at 140 to 190, so the probe at 150 lies in both and the one at 180 in the far box
    // alone.
    AddBox(model, "Near", {0, 0, -1}, Color::Blue());
    AddBox(model, "Far", {0.3f, 0, 1}, Color::Red());  // later in order, partly beside the near one
    // A usual depth test against 0 would reject both boxes, so the probes below pass only if the
    // scene's depth does not count for the model.
    Render(0);  // the scene left its nearest depth everywhere
    EXPECT_TRUE(Bluish(At(150, 150))) << "the nearer box hides the farther one drawn after it";
    const Pixel beside = At(180, 150);
    EXPECT_GT(beside.r, 100) << "the far box shows where the near one does not cover it";
    EXPECT_LT(beside.b, 60);
}

TEST_F(UiModelRenderTest, AFadingModelBlendsOnlyItsNearestFacesOverWhatLiesBehindIt) {
    Node* canvas = MakeCanvas();
    Node* model = MakeRect(canvas, "Slot", {100, 100, 100, 100})->CreateChild("Model");
    model->SetLocalScale({50, 50, 50});
    AddBox(model, "Far", {0.3f, 0, 1}, Color(1, 0, 0, 0.5f));  // drawn first, partly beside the near one
    AddBox(model, "Near", {0, 0, -1}, Color(0, 0, 1, 0.5f));
    Render();
    const Pixel front = At(150, 150);
    EXPECT_GT(front.b, 60) << "the near box, half faded over the black";
    // Blending both boxes in the order they were added would leave red at half of a half, up to
    // 64, under the blue; the limit of 8 rules that out.
    EXPECT_LT(front.r, 8) << "the far box does not show through the near one";
    EXPECT_GT(At(180, 150).r, 60) << "the far box, half faded, where the near one leaves it";
}

// A world-space canvas hangs at its node's spot in the scene: camera at the origin looking along
// +z, 90 degrees over 480 pixels, so at depth 10 a scene unit spans 24 pixels.
class WorldCanvasRenderTest : public UiRenderTest {
protected:
    void SetUp() override {
        UiRenderTest::SetUp();
        // A failed assertion in the base SetUp also returns from that function alone, so both
        // outcomes are asked for before the scene gets its camera.
        if (IsSkipped() || HasFatalFailure()) return;
        scene_.CreateNode("Camera")->AddComponent<engine::Camera>()->fieldOfView = 90;
    }

    // A 100 x 40 canvas at `position`, 10 canvas units per scene unit, with a white "8888".
    Node* MakeWorldLabel(const std::string& name, engine::Vec3 position) {
        Node* node = scene_.CreateNode(name);
        node->SetPosition(position);
        node->AddComponent<RectTransform>()->sizeDelta = {100, 40};
        auto* canvas = node->AddComponent<Canvas>();
        canvas->renderMode = CanvasRenderMode::WorldSpace;
        canvas->unitsPerWorldUnit = 10;
        MakeText(node, "Text", {0, 0, 100, 40}, "8888")->alignment = TextAlignment::MiddleCenter;
        return node;
    }
};

TEST_F(WorldCanvasRenderTest, ATextShowsAroundItsProjectedPointShrinksWithDistanceAndHidesBehindTheCamera) {
    // (2, 1, 10) lands at (180 + 48, 240 + 24); the canvas spans 100 x 40 units = 240 x 96 pixels.
    Node* label = MakeWorldLabel("Label", {2, 1, 10});
    Render();
    const Rect nearBox = Bounds({0, 0, kUiWidth, kUiHeight}, Bright);
    ASSERT_GT(nearBox.width, 0) << "the label shows";
    EXPECT_NEAR(nearBox.Center().x, 228, 6);
    EXPECT_NEAR(nearBox.Center().y, 264, 6);
    EXPECT_LE(nearBox.width, 240);

    label->SetPosition({2, 1, 20});  // twice as far: half the size, half as far off centre
    Render();
    const Rect farBox = Bounds({0, 0, kUiWidth, kUiHeight}, Bright);
    ASSERT_GT(farBox.width, 0);
    // At depth 20 a scene unit spans 12 pixels, so the point lands at (180 + 24, 240 + 12).
    EXPECT_NEAR(farBox.Center().x, 204, 6);
    EXPECT_NEAR(farBox.Center().y, 252, 6);
    EXPECT_NEAR(farBox.width, nearBox.width / 2, 8);

    // Dividing by the negative depth would mirror the point to (180 - 48, 240 - 24), still on the
    // screen, so a label wrongly projected from behind would light pixels here.
    label->SetPosition({2, 1, -10});
    Render();
    EXPECT_EQ(LitPixels({0, 0, kUiWidth, kUiHeight}), 0) << "behind the camera nothing is drawn";
}

TEST_F(WorldCanvasRenderTest, FartherCanvasesAreDrawnFirstAndScreenCanvasesOverThemAll) {
    // Two plain panels at the centre of the screen, the near red one (24 pixels wide) added first
    // and smaller than the far blue one (48 pixels).
    const auto panel = [this](const std::string& name, float depth, float side, Color color) {
        Node* node = scene_.CreateNode(name);
        node->SetPosition({0, 0, depth});
        node->AddComponent<RectTransform>()->sizeDelta = {side, side};
        auto* canvas = node->AddComponent<Canvas>();
        canvas->renderMode = CanvasRenderMode::WorldSpace;
        canvas->unitsPerWorldUnit = 10;
        MakeImage(node, "Panel", {0, 0, side, side}, color);
    };
    // Near is one scene unit at 24 pixels, x 168 to 192; Far is four units at 12 pixels, x 156 to
    // 204. The probe at 198 lies between their edges. Drawn in the order they are added, blue
    // would cover the red centre.
    panel("Near", 10, 10, Color(1, 0, 0));
    panel("Far", 20, 40, Color(0, 0, 1));
    Render();
    EXPECT_TRUE(Near(At(180, 240), 255, 0, 0)) << "the near panel covers the far one";
    EXPECT_TRUE(Near(At(180 + 18, 240), 0, 0, 255)) << "the far one shows around it";

    // The two panels are still in the scene, and the cover spans x 170 to 190 and y 230 to 250, so
    // green at the centre means that it was drawn after the near panel.
    Node* screen = MakeCanvas(-5);
    MakeImage(screen, "Cover", {170, 230, 20, 20}, Color(0, 1, 0));
    Render();
    EXPECT_TRUE(Near(At(180, 240), 0, 255, 0)) << "a screen canvas, whatever its order, is drawn over them";
}

}  // namespace
}  // namespace platform
