/*
 * Feeds random quads of two textures to a UiBatch and checks that it issues as many draw calls as
 * a slow reference search finds runs for the same quads in the same order. PlainRunCount does that
 * search on plain structs, comparing whole shape lists. The fixture supplies a shared offscreen GL
 * context, an initialised batch and two tiny textures; the test draws twelve frames of growing
 * size and compares the counts once the batch has ended the frame.
 */
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "platform/sdl/UiBatch.h"
#include "support/OffscreenGl.h"

namespace platform {
namespace {

constexpr int kRunsTestWidth = 300;
constexpr int kRunsTestHeight = 200;

struct PlainShape {
    int texture;
    float x0, y0, x1, y1;
};

// The runs the painter's order allows, found the plain way: each shape looks back over every
// later run's every shape (see UiBatch::RunFor).
size_t PlainRunCount(const std::vector<PlainShape>& shapes) {
    struct PlainRun {
        int texture;
        std::vector<PlainShape> shapes;
    };
    std::vector<PlainRun> runs;
    for (const PlainShape& shape : shapes) {
        PlainRun* joined = nullptr;
        size_t passed = 0;
        // Goes from the newest run to the oldest. Testing before the decrement keeps the unsigned
        // index from wrapping, also when there are no runs yet.
        for (size_t later = runs.size(); later-- > 0;) {
            // The texture is compared before the overlap, because a shape may lie over shapes of
            // the run it joins: it is appended after them.
            if (runs[later].texture == shape.texture) {
                joined = &runs[later];
                break;
            }
            // The whole run counts towards the limit before its shapes are looked at, so a total
            // equal to kMaxShapesPassed still goes on and one more ends the search.
            passed += runs[later].shapes.size();
            if (passed > UiBatch::kMaxShapesPassed) break;
            // Strict comparisons: spans 0 to 10 and 10 to 20 touch but do not cover each other.
            const bool covered = std::any_of(runs[later].shapes.begin(), runs[later].shapes.end(), [&](const PlainShape& b) {
                return shape.x0 < b.x1 && b.x0 < shape.x1 && shape.y0 < b.y1 && b.y0 < shape.y1;
            });
            if (covered) break;
        }
        if (!joined) joined = &runs.emplace_back(PlainRun{shape.texture, {}});
        joined->shapes.push_back(shape);
    }
    return runs.size();
}

class UiBatchRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::test::OffscreenGl& gl = engine::test::OffscreenGl::Shared(kRunsTestWidth, kRunsTestHeight);
        if (!gl.context) GTEST_SKIP() << gl.problem;
        ASSERT_EQ(SDL_GL_MakeCurrent(gl.window, gl.context), 0) << SDL_GetError();
        ASSERT_TRUE(batch_.Init());
        const unsigned char texel[4] = {255, 255, 255, 255};
        glGenTextures(2, textures_);
        for (GLuint texture : textures_) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    void TearDown() override {
        // Also reached after a skipped SetUp, when neither the batch nor the textures exist.
        if (!batch_.Ready()) return;
        glDeleteTextures(2, textures_);
        batch_.Shutdown();
    }

    UiBatch batch_;
    GLuint textures_[2] = {0, 0};
};

// Shapes of two textures in turn, small and large, inside the framebuffer and reaching out of it
// on every side: the batch makes exactly the runs the plain search makes, frame after frame.
TEST_F(UiBatchRunsTest, ShapesJoinTheRunsThePlainSearchFindsWhereverTheyLie) {
    std::mt19937 random(4242);
    const auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        std::vector<PlainShape> shapes;
        // From 20 shapes in the first frame to 460 in the last.
        const int count = 20 + frame * 40;
        for (int i = 0; i < count; ++i) {
            const bool large = random() % 10 == 0, outside = random() % 6 == 0;
            const float side = large ? uniform(40, 400) : uniform(1, 12);
            const float x = outside ? uniform(-500, 800) : uniform(0, kRunsTestWidth);
            const float y = outside ? uniform(-500, 700) : uniform(0, kRunsTestHeight);
            shapes.push_back({static_cast<int>(random() % 2), x, y, x + side, y + side * uniform(0.3f, 2)});
        }
        batch_.Begin(kRunsTestWidth, kRunsTestHeight);
        for (const PlainShape& shape : shapes) {
            batch_.SetTexture(textures_[shape.texture]);
            batch_.AddQuad(engine::Rect::FromMinMax({shape.x0, shape.y0}, {shape.x1, shape.y1}), {0, 0, 1, 1},
                           engine::Color::White());
        }
        batch_.End();
        EXPECT_EQ(static_cast<size_t>(batch_.DrawCalls()), PlainRunCount(shapes));
    }
}

}  // namespace
}  // namespace platform
