/*
 * Draws small UI scenes into an offscreen framebuffer and compares the pixels byte by byte, to
 * hold a renderer that keeps text layouts between frames to the output of one that starts with
 * none. The fixture owns the framebuffer and the long-lived renderer, while a second renderer is
 * made and shut down for each reference picture. Both go through the same drawing helper, so a
 * difference comes from what the first one remembers and not from the target or viewport. The
 * cache's own counters then tell how much was laid out again, which pixels alone cannot show.
 */
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/FreshEngineTest.h"
#include "support/OffscreenGl.h"
#include "support/UiRect.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/sdl/TextLayoutCache.h"
#include "platform/sdl/UiRenderer.h"

namespace platform {
namespace {

using engine::Color;
using engine::Node;
using engine::Rect;
using engine::ui::Text;
using engine::ui::TextAlignment;

// The framebuffer, the reported screen and the canvas reference share this size, so a case that
// changes the reference alone changes the scale.
constexpr int kCacheTestWidth = 360;
constexpr int kCacheTestHeight = 240;

// Labels drawn by a renderer that keeps their layouts from frame to frame, held against the
// same scene drawn by a renderer that has never seen it.
class TextLayoutCacheTest : public engine::test::FreshEngineTest {
protected:
    void SetUp() override {
        FreshEngineTest::SetUp();
        engine::test::OffscreenGl& gl = engine::test::OffscreenGl::Shared(kCacheTestWidth, kCacheTestHeight);
        // Skipping returns from SetUp before hasGl_ is set. The test body does not run then, but
        // TearDown still does.
        if (!gl.context) GTEST_SKIP() << gl.problem;
        ASSERT_EQ(SDL_GL_MakeCurrent(gl.window, gl.context), 0) << SDL_GetError();
        // Set before the first GL object is made, so that a failed assertion further down still
        // has its objects deleted.
        hasGl_ = true;
        // Pixels are read from a framebuffer of its own, because the contents of a hidden or
        // covered window are not guaranteed.
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kCacheTestWidth, kCacheTestHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        auto& system = engine::Services::Instance().QuietSystemService();
        system.screenWidth = kCacheTestWidth;
        system.screenHeight = kCacheTestHeight;
        ASSERT_TRUE(kept_.Init());
    }

    void TearDown() override {
        // Without a current context no GL call may be made, so a skipped test has nothing to free
        // here.
        if (hasGl_) {
            kept_.Shutdown();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(1, &colour_);
        }
        FreshEngineTest::TearDown();
    }

    static engine::ui::Canvas* MakeCanvas(engine::Scene& scene) {
        auto* canvas = scene.CreateNode("Canvas")->AddComponent<engine::ui::Canvas>();
        canvas->referenceResolution = {kCacheTestWidth, kCacheTestHeight};
        return canvas;
    }

    static Text* MakeLabel(Node* parent, const std::string& name, Rect r, const std::string& content) {
        auto* text = engine::test::MakeRect(parent, name, r)->AddComponent<Text>();
        text->text = content;
        text->fontSize = 28;
        text->alignment = TextAlignment::MiddleLeft;
        return text;
    }

    // Returns the frame as RGBA bytes, bottom row first as OpenGL reads them. Target, viewport and
    // clear are set on each call, because both renderers share one framebuffer and the last
    // picture must not show through.
    std::vector<unsigned char> Draw(UiRenderer& ui, engine::Scene& scene) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, kCacheTestWidth, kCacheTestHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ui.Draw(scene, kCacheTestWidth, kCacheTestHeight);
        glFinish();
        std::vector<unsigned char> pixels(static_cast<size_t>(kCacheTestWidth) * kCacheTestHeight * 4);
        // Rows are packed without padding, to match a buffer of 360 * 240 * 4 = 345,600 bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kCacheTestWidth, kCacheTestHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The scene as a renderer that never drew it before draws it.
    std::vector<unsigned char> DrawFresh(engine::Scene& scene) {
        // Overwrites the picture kept_ left in the shared framebuffer, so a caller must have read
        // that one back already.
        UiRenderer fresh;
        EXPECT_TRUE(fresh.Init());
        auto pixels = Draw(fresh, scene);
        fresh.Shutdown();
        return pixels;
    }

    // Compares up to the shorter length; pictures from Draw have equal lengths. One changed pixel
    // can count up to four times, so callers ask for zero or more than zero and not for an amount.
    static size_t DifferentBytes(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        size_t different = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) different += a[i] != b[i];
        return different;
    }

    UiRenderer kept_;

private:
    bool hasGl_ = false;
    GLuint fbo_ = 0, colour_ = 0;
};

// One label, then a change to one thing its layout reads: the renderer that kept last frame's
// layout draws exactly what a fresh one draws, the change shows, and only what changed is laid
// out again.
TEST_F(TextLayoutCacheTest, ALabelChangedInAnyOfItsInputsIsLaidOutAgainAndDrawsAsAFreshRendererDoes) {
    // These pointers lead into the case's own scene. A change that destroys a label must store its
    // replacement here.
    struct Shown {
        engine::ui::Canvas* canvas = nullptr;
        Node* panel = nullptr;
        Text* label = nullptr;
        Text* other = nullptr;
    };
    struct Case {
        const char* what;
        std::function<void(Shown&, engine::Scene&)> change;
        size_t laidOutAgain;  // labels laid out afresh in the frame after the change
    };
    const auto rectOf = [](Text* text) { return text->node().GetComponent<engine::ui::RectTransform>(); };
    const Case cases[] = {
        {"characters", [](Shown& s, engine::Scene&) { s.label->text = "Tornado City 43"; }, 1},
        {"font size", [](Shown& s, engine::Scene&) { s.label->fontSize = 22; }, 1},
        {"rect width (the line wraps)", [&](Shown& s, engine::Scene&) { rectOf(s.label)->sizeDelta.x = 110; }, 1},
        {"rect position", [&](Shown& s, engine::Scene&) { rectOf(s.label)->SetAnchoredPosition({27, 40}); }, 1},
        {"the parent's rect", [&](Shown& s, engine::Scene&) {
             // Neither label is touched, but both hang under this panel, so two layouts are
             // expected.
             s.panel->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({5, 9});
         }, 2},
        {"alignment", [](Shown& s, engine::Scene&) { s.label->alignment = TextAlignment::UpperRight; }, 1},
        {"colour", [](Shown& s, engine::Scene&) { s.label->color = Color(1, 0.2f, 0.2f); }, 1},
        {"markup read", [](Shown& s, engine::Scene&) { s.other->richText = false; }, 1},
        {"best fit", [](Shown& s, engine::Scene&) {
             // Both edits fall between two draws, so together they cost one layout.
             s.label->text = "Tornado City Tornado City Tornado City";
             s.label->bestFit = true;
         }, 1},
        {"smallest best fit size", [](Shown& s, engine::Scene&) {
             // A minimum size matters when the text is too long for its rect, so best fit and a
             // long text are set along with it.
             s.other->bestFit = true;
             s.other->text = "Upgrade everything in the whole city now";
             s.other->minFontSize = 6;
         }, 1},
        {"canvas scale", [](Shown& s, engine::Scene&) { s.canvas->referenceResolution = {300, 200}; }, 2},
        {"label replaced where the old one lived", [](Shown& s, engine::Scene& scene) {
             // Parent, rect and font settings equal those of the destroyed label, and the new one
             // may even get its address. A layout found by those alone would still read 42.
             const Rect r{20, 40, 300, 60};
             scene.DestroyImmediate(&s.label->node());
             s.label = MakeLabel(s.panel, "Again", r, "Tornado City 99");
         }, 1},
    };
    // The scene is new for each case while kept_ and its counter carry on, hence the comparison
    // with the count before the change and not with a fixed number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Scene scene;
        Shown s;
        s.canvas = MakeCanvas(scene);
        s.panel = engine::test::MakeRect(&s.canvas->node(), "Panel", {0, 0, kCacheTestWidth, kCacheTestHeight});
        s.label = MakeLabel(s.panel, "Label", {20, 40, 300, 60}, "Tornado City 42");
        // The tags give the markup case something to show, as the other label has none to read.
        s.other = MakeLabel(s.panel, "Other", {20, 140, 300, 60}, "<color=#40FF40>Shop</color> 12");
        // This draw fills the cache, so the picture taken next is one made from kept layouts.
        Draw(kept_, scene);
        const auto before = Draw(kept_, scene);
        const size_t made = kept_.TextLayouts().LayoutsMade();

        c.change(s, scene);
        const auto after = Draw(kept_, scene);
        // Equality catches needless work as well as a missed change: moving one label must give
        // made + 1, moving the panel made + 2.
        EXPECT_EQ(kept_.TextLayouts().LayoutsMade(), made + c.laidOutAgain);
        EXPECT_GT(DifferentBytes(before, after), 0u) << "the change does not show";
        EXPECT_EQ(DifferentBytes(after, DrawFresh(scene)), 0u) << "a kept layout is stale";
        EXPECT_EQ(DifferentBytes(after, Draw(kept_, scene)), 0u) << "the next frame differs";
    }
}

// Unchanged labels are never laid out again; labels gone from the screen leave the cache a frame
// later, and ones that come back, or a renderer whose fonts were made again, draw as before.
TEST_F(TextLayoutCacheTest, UnchangedLabelsAreReusedAndLabelsNoLongerDrawnAreDropped) {
    engine::Scene scene;
    engine::ui::Canvas* canvas = MakeCanvas(scene);
    std::vector<Text*> labels;
    for (int i = 0; i < 8; ++i) {
        // Two columns and four rows without overlap: label 5 lands at x = 180, y = 120, and the
        // last row ends at 180 + 50 = 230, inside the height of 240.
        const float x = static_cast<float>(i % 2) * 180, y = static_cast<float>(i / 2) * 60;
        labels.push_back(MakeLabel(&canvas->node(), "Label", {x, y, 170, 50}, "Level " + std::to_string(i)));
    }
    const auto first = Draw(kept_, scene);
    EXPECT_EQ(kept_.TextLayouts().LayoutsMade(), 8u);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(DifferentBytes(first, Draw(kept_, scene)), 0u) << "frame " << frame;
    }
    EXPECT_EQ(kept_.TextLayouts().LayoutsMade(), 8u) << "an unchanged label was laid out again";
    EXPECT_EQ(kept_.TextLayouts().Size(), 8u);

    for (size_t i = 0; i < 4; ++i) labels[i]->node().SetActive(false);
    // In the first frame without the four labels their layouts stay, and the second frame drops
    // them: 8 - 4 = 4.
    Draw(kept_, scene);
    EXPECT_EQ(kept_.TextLayouts().Size(), 8u) << "kept through one frame off the screen";
    Draw(kept_, scene);
    EXPECT_EQ(kept_.TextLayouts().Size(), 4u) << "labels not drawn for two frames are dropped";

    for (size_t i = 0; i < 4; ++i) labels[i]->node().SetActive(true);
    EXPECT_EQ(DifferentBytes(first, Draw(kept_, scene)), 0u);
    // The four dropped layouts are made anew and the other four reused: 8 + 4 = 12.
    EXPECT_EQ(kept_.TextLayouts().LayoutsMade(), 12u);

    // The atlas is made again, so no glyph of a kept layout may be used.
    kept_.Shutdown();
    ASSERT_TRUE(kept_.Init());
    // Read before the next draw, which fills the cache again.
    EXPECT_EQ(kept_.TextLayouts().Size(), 0u);
    EXPECT_EQ(DifferentBytes(first, Draw(kept_, scene)), 0u);
    EXPECT_EQ(DifferentBytes(first, DrawFresh(scene)), 0u);
}

}  // namespace
}  // namespace platform
