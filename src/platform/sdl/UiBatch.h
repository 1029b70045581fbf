#pragma once

#include <array>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "platform/sdl/GlShader.h"

namespace platform {

// A corner of a user-interface triangle: framebuffer pixels (y up), texture coordinates (y up)
// and a premultiplied colour.
struct UiVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    float r = 1, g = 1, b = 1, a = 1;
};

// A turn of the picture in its plane: x' = a x + b y + tx, y' = c x + d y + ty (framebuffer
// pixels). The identity leaves shapes as they were.
struct UiTurn {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // `degrees` anticlockwise about `pivot`, after this turn's own.
    UiTurn Then(float degrees, float pivotX, float pivotY) const;
    bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    void Apply(float& x, float& y) const {
        const float nx = a * x + b * y + tx;
        y = c * x + d * y + ty;
        x = nx;
    }
};

// Collects triangles and sends them to the GPU in as few draw calls as the painter's order
// allows. A shape joins the latest run of its texture and clip when nothing drawn after that run
// overlaps it, so tiles of one atlas and labels of one glyph page in turn make two runs, not one
// per element; where shapes do overlap, later ones stay on top. Every texture it is given holds
// premultiplied alpha, so one blend mode serves sprites, glyphs and plain colours.
class UiBatch {
public:
    UiBatch() = default;
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    // Needs a current GL context; false (logged) when the shader does not build.
    bool Init();
    void Shutdown();
    bool Ready() const { return shader_.Valid(); }

    // Sets the state for a frame of `width` x `height` pixels; End draws the runs and puts back
    // the state the 3D pass may rely on.
    void Begin(int width, int height);
    void End();

    void SetTexture(uint32_t texture);
    uint32_t Texture() const { return texture_; }
    // Pixels outside `clip` are left alone; none: the whole framebuffer.
    void SetClip(std::optional<engine::Rect> clip);
    // Turns every shape added from now on (a turned user-interface node and what it holds).
    void SetTurn(const UiTurn& turn) { turn_ = turn; }
    const UiTurn& Turn() const { return turn_; }
    // A 1x1 opaque white texture for plain colour.
    uint32_t WhiteTexture() const { return white_; }

    void AddQuad(const engine::Rect& position, const engine::Rect& uv, engine::Color premultiplied);
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);

    // Keeps a place in the painter's order for drawing the batch cannot do itself (3D models):
    // shapes added later that overlap `box` (framebuffer pixels) stay above it, earlier ones stay
    // below, and End calls the drawer with the place's number there, under the current clip. Back
    // to back places with one clip merge into one; the answer is the number of the place.
    size_t AddExternal(const engine::Rect& box);
    // Draws external place `number`; answers its draw calls. It may change any GL state but the
    // framebuffer and viewport; the batch sets its own back up.
    void SetExternalDrawer(std::function<int(size_t number)> drawer) { drawer_ = std::move(drawer); }

    // Draw calls issued by the last End.
    int DrawCalls() const { return drawCalls_; }

    // How far back a shape may look for a run to join, in shapes drawn after that run: keeps the
    // cost per shape bounded on screens with thousands of glyphs.
    static constexpr size_t kMaxShapesPassed = 4096;

private:
    struct Box {
        float x0, y0, x1, y1;
    };
    // Which cells of a coarse grid over the framebuffer a run's shapes reach: a shape whose cells
    // none of them reach overlaps none of them, so the search for a run to join looks at a run's
    // shapes one by one only near them (boxes outside the framebuffer count in its edge cells).
    class Reach {
    public:
        static constexpr int kCells = 32;
        void Clear() { rows_.fill(0); }
        void Mark(const Box& box, float cellWidth, float cellHeight);
        bool Touches(const Box& box, float cellWidth, float cellHeight) const;

    private:
        struct Span {
            int column0, column1, row0, row1;
        };
        static Span SpanOf(const Box& box, float cellWidth, float cellHeight);
        std::array<uint32_t, kCells> rows_{};  // bit c of row r: cell (c, r)
    };
    struct Run {
        uint32_t texture = 0;
        std::optional<engine::Rect> clip;
        std::vector<UiVertex> vertices;
        std::vector<Box> shapes;
        Reach reach;
        std::optional<size_t> external;  // the number of a place drawn by the external drawer
    };

    void Add(const UiVertex* vertices, size_t count);
    Run& RunFor(const Box& box);
    Run& StartRun();
    float CellWidth() const { return static_cast<float>(std::max(width_, 1)) / Reach::kCells; }
    float CellHeight() const { return static_cast<float>(std::max(height_, 1)) / Reach::kCells; }
    void DrawRuns();
    void UseOwnState();

    GlShader shader_;
    GlShader plainShader_;  // for runs of the white texture
    bool plainInUse_ = false;
    uint32_t vao_ = 0;
    uint32_t vbo_ = 0;
    uint32_t white_ = 0;
    int screenUniform_ = -1, plainScreenUniform_ = -1;
    int width_ = 0, height_ = 0;
    uint32_t texture_ = 0;
    std::optional<engine::Rect> clip_;
    UiTurn turn_;
    std::vector<Run> runs_;  // the first runCount_ are this frame's
    size_t runCount_ = 0;
    std::vector<UiVertex> upload_;
    std::function<int(size_t)> drawer_;
    size_t externals_ = 0;
    int drawCalls_ = 0;
    bool blendWasOn_ = false, depthWasOn_ = false, cullWasOn_ = false;
};

// Premultiplies a straight-alpha colour.
constexpr engine::Color Premultiply(engine::Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

}  // namespace platform
