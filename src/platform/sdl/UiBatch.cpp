/*
 * Gathers user-interface shapes into runs that share a texture and a clip, then draws them in
 * order from one vertex buffer. Init has to succeed before a frame; then come Begin, the shapes
 * and the places for outside drawing, and End. Add turns and boxes a shape, and RunFor picks an
 * earlier run or opens a new one, with the coarse grid in Reach sparing it exact tests against
 * far-off shapes. End uploads the vertices in run order, so a run's offset follows from the vertex
 * counts before it.
 */
#include "platform/sdl/UiBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "platform/sdl/GlApi.h"
#include "platform/sdl/UiGl.h"

namespace platform {

namespace {

// Desktop GL 3.3 core; nothing in it is outside what GL ES 3.0 offers.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// For runs of plain colour: the white texture would give the same pixels after a texture fetch
// that a software rasteriser pays for at every one of them.
constexpr const char* kPlainFragmentShader = R"(#version 330 core
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

void SetEnabled(GLenum capability, bool on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

}  // namespace

UiBatch::~UiBatch() { Shutdown(); }

bool UiBatch::Init() {
    if (shader_.Valid()) return true;
    if (!shader_.Build("UI", kVertexShader, kFragmentShader)) return false;
    // Without it plain runs take the textured program, which draws them the same.
    if (plainShader_.Build("plain UI", kVertexShader, kPlainFragmentShader)) {
        plainScreenUniform_ = plainShader_.Uniform("uScreen");
    }
    screenUniform_ = shader_.Uniform("uScreen");
    shader_.Use();
    // A uniform stays with its program, so the sampler is tied to unit 0 once here; UseOwnState
    // makes that unit active before runs bind their textures.
    glUniform1i(shader_.Uniform("uTexture"), 0);
    glUseProgram(0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this moment along with the offset, so vbo_ has
    // to be bound first, and DrawRuns can refill it without describing the attributes again.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void UiBatch::Shutdown() {
    if (!shader_.Valid()) return;
    if (HasCurrentGlContext()) {
        shader_.Destroy();
        plainShader_.Destroy();
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteTextures(1, &white_);
    } else {
        shader_.Forget();
        plainShader_.Forget();
    }
    vao_ = vbo_ = white_ = 0;
}

// Old runs keep their contents until StartRun reuses them. The three switches are read here,
// before UseOwnState changes them, so that End can put them back.
void UiBatch::Begin(int width, int height) {
    turn_ = {};
    width_ = width;
    height_ = height;
    drawCalls_ = 0;
    runCount_ = 0;
    externals_ = 0;
    texture_ = white_;
    clip_.reset();
    blendWasOn_ = glIsEnabled(GL_BLEND);
    depthWasOn_ = glIsEnabled(GL_DEPTH_TEST);
    cullWasOn_ = glIsEnabled(GL_CULL_FACE);
}

void UiBatch::End() {
    DrawRuns();
    runCount_ = 0;
    glDisable(GL_SCISSOR_TEST);
    SetEnabled(GL_BLEND, blendWasOn_);
    SetEnabled(GL_DEPTH_TEST, depthWasOn_);
    SetEnabled(GL_CULL_FACE, cullWasOn_);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

// Zero becomes the white texture at once, so untextured shapes compare equal in RunFor and
// DrawRuns can give them the plain program.
void UiBatch::SetTexture(uint32_t texture) { texture_ = texture == 0 ? white_ : texture; }

void UiBatch::SetClip(std::optional<engine::Rect> clip) { clip_ = clip; }

void UiBatch::AddQuad(const engine::Rect& p, const engine::Rect& uv, engine::Color c) {
    const UiVertex bl{p.XMin(), p.YMin(), uv.XMin(), uv.YMin(), c.r, c.g, c.b, c.a};
    const UiVertex br{p.XMax(), p.YMin(), uv.XMax(), uv.YMin(), c.r, c.g, c.b, c.a};
    const UiVertex tr{p.XMax(), p.YMax(), uv.XMax(), uv.YMax(), c.r, c.g, c.b, c.a};
    const UiVertex tl{p.XMin(), p.YMax(), uv.XMin(), uv.YMax(), c.r, c.g, c.b, c.a};
    const UiVertex quad[] = {bl, br, tr, bl, tr, tl};
    Add(quad, 6);
}

void UiBatch::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    const UiVertex triangle[] = {a, b, c};
    Add(triangle, 3);
}

UiTurn UiTurn::Then(float degrees, float pivotX, float pivotY) const {
    const float radians = degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    // The rotation about the pivot, then this turn.
    const UiTurn local{cs, -sn, sn, cs, pivotX - cs * pivotX + sn * pivotY, pivotY - sn * pivotX - cs * pivotY};
    // A point goes through the new rotation first, so the pivot is given in coordinates that this
    // turn has not yet moved. Starting from the identity, 90 degrees about (10, 0) gives tx 10 and
    // ty -10, which leaves (10, 0) in place and takes (12, 0) to (10, 2).
    return {a * local.a + b * local.c, a * local.b + b * local.d, c * local.a + d * local.c, c * local.b + d * local.d,
            a * local.tx + b * local.ty + tx, c * local.tx + d * local.ty + ty};
}

// Shapes are turned before they are boxed, so RunFor compares the upright bounds of where they
// will land. The callers pass three or six vertices, which the fixed array has room for; count
// must be at least 1, as the box starts from the first vertex.
void UiBatch::Add(const UiVertex* source, size_t count) {
    const UiVertex* vertices = source;
    UiVertex turned[6];
    if (!turn_.IsIdentity() && count <= 6) {
        for (size_t i = 0; i < count; ++i) {
            turned[i] = source[i];
            turn_.Apply(turned[i].x, turned[i].y);
        }
        vertices = turned;
    }
    Box box{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
    for (size_t i = 1; i < count; ++i) {
        box = {std::min(box.x0, vertices[i].x), std::min(box.y0, vertices[i].y), std::max(box.x1, vertices[i].x),
               std::max(box.y1, vertices[i].y)};
    }
    Run& run = RunFor(box);
    run.vertices.insert(run.vertices.end(), vertices, vertices + count);
    run.shapes.push_back(box);
    run.reach.Mark(box, CellWidth(), CellHeight());
}

size_t UiBatch::AddExternal(const engine::Rect& box) {
    const Box b{box.XMin(), box.YMin(), box.XMax(), box.YMax()};
    // Only the newest run can take another place, or a model would move past what was drawn in
    // between. The box becomes the union: (0, 0, 10, 10) and (20, 0, 30, 10) give (0, 0, 30, 10),
    // so later shapes in the gap stay above both as well.
    if (runCount_ > 0 && runs_[runCount_ - 1].external && runs_[runCount_ - 1].clip == clip_) {
        Run& last = runs_[runCount_ - 1];
        Box& merged = last.shapes.front();
        merged = {std::min(merged.x0, b.x0), std::min(merged.y0, b.y0), std::max(merged.x1, b.x1),
                  std::max(merged.y1, b.y1)};
        last.reach.Mark(merged, CellWidth(), CellHeight());
        return *last.external;
    }
    Run& place = StartRun();
    place.clip = clip_;
    place.shapes.push_back(b);
    place.reach.Mark(b, CellWidth(), CellHeight());
    place.external = externals_++;
    return *place.external;
}

namespace {

// Bits first to last of a row of cells.
uint32_t ColumnBits(int first, int last) {
    // Shifting a 32-bit value by 32 is undefined, so column 31 is handled apart. For columns 2 to
    // 4 the first mask is 31, and clearing the two lowest bits leaves 28, binary 11100.
    const uint32_t upToLast = last >= 31 ? ~0u : (1u << (last + 1)) - 1u;
    return upToLast & ~((1u << first) - 1u);
}

// Shapes that only touch along an edge share no pixel.
bool Overlap(float ax0, float ay0, float ax1, float ay1, float bx0, float by0, float bx1, float by1) {
    return ax0 < bx1 && bx0 < ax1 && ay0 < by1 && by0 < ay1;
}

}  // namespace

// The latest run of the current texture and clip that the shape may join without passing over
// anything drawn after it; a new run when there is none.
UiBatch::Run& UiBatch::RunFor(const Box& box) {
    const auto matches = [this](const Run& run) {
        return !run.external && run.texture == texture_ && run.clip == clip_;
    };
    size_t passed = 0;
    // The search goes back from the newest run. A match is taken without an overlap test, since
    // appending already puts the shape above what that run holds; other runs may be passed only if
    // the shape overlaps none of their shapes.
    for (size_t later = runCount_; later-- > 0;) {
        if (matches(runs_[later])) return runs_[later];
        passed += runs_[later].shapes.size();
        // Giving up here can cost an extra draw call but never the order, because a fresh run goes
        // on top.
        if (passed > kMaxShapesPassed) break;
        const Run& run = runs_[later];
        const bool covered = run.reach.Touches(box, CellWidth(), CellHeight()) &&
                             std::any_of(run.shapes.begin(), run.shapes.end(), [&](const Box& b) {
                                 return Overlap(box.x0, box.y0, box.x1, box.y1, b.x0, b.y0, b.x1, b.y1);
                             });
        if (covered) break;
    }
    Run& fresh = StartRun();
    fresh.texture = texture_;
    fresh.clip = clip_;
    return fresh;
}

// Runs are kept from frame to frame with their vectors' room, so a steady screen allocates
// nothing while it is batched.
UiBatch::Run& UiBatch::StartRun() {
    // Growing the vector can move the runs, so a reference to one must not be held across this
    // call. A reused slot still holds old data, hence the reset of its fields.
    if (runCount_ == runs_.size()) runs_.emplace_back();
    Run& run = runs_[runCount_++];
    run.texture = 0;
    run.clip.reset();
    run.vertices.clear();
    run.shapes.clear();
    run.reach.Clear();
    run.external.reset();
    return run;
}

// Cells only ever grow with the coordinate, so boxes that overlap always share a cell. A box
// with a coordinate that is not a number reaches every cell: only the exact test can tell.
UiBatch::Reach::Span UiBatch::Reach::SpanOf(const Box& box, float cellWidth, float cellHeight) {
    if (std::isnan(box.x0) || std::isnan(box.x1) || std::isnan(box.y0) || std::isnan(box.y1)) {
        return {0, kCells - 1, 0, kCells - 1};
    }
    const auto cell = [](float at, float size) {
        // The clamp comes before the cast because a float beyond the range of int has no defined
        // conversion. At a width of 1920 a cell is 60 pixels: x = 130 falls in cell 2, x = -5 in
        // cell 0 and x = 2000 in cell 31.
        return static_cast<int>(std::clamp(std::floor(at / size), 0.0f, static_cast<float>(kCells - 1)));
    };
    // A place kept for a model may come with its corners swapped; its cells are the same.
    const int x0 = cell(box.x0, cellWidth), x1 = cell(box.x1, cellWidth);
    const int y0 = cell(box.y0, cellHeight), y1 = cell(box.y1, cellHeight);
    return {std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1)};
}

void UiBatch::Reach::Mark(const Box& box, float cellWidth, float cellHeight) {
    const Span span = SpanOf(box, cellWidth, cellHeight);
    const uint32_t columns = ColumnBits(span.column0, span.column1);
    for (int row = span.row0; row <= span.row1; ++row) rows_[static_cast<size_t>(row)] |= columns;
}

// True means only that a shape may be near, as two boxes can share a cell without overlapping;
// false is final and lets RunFor skip the exact tests.
bool UiBatch::Reach::Touches(const Box& box, float cellWidth, float cellHeight) const {
    const Span span = SpanOf(box, cellWidth, cellHeight);
    const uint32_t columns = ColumnBits(span.column0, span.column1);
    for (int row = span.row0; row <= span.row1; ++row) {
        if (rows_[static_cast<size_t>(row)] & columns) return true;
    }
    return false;
}

void UiBatch::DrawRuns() {
    if (runCount_ == 0 || !shader_.Valid()) return;
    const auto used = std::span(runs_).first(runCount_);
    upload_.clear();
    // External places hold no vertices, so they add nothing here and the running offset below
    // stays in step with the buffer.
    for (const Run& run : used) upload_.insert(upload_.end(), run.vertices.begin(), run.vertices.end());

    glViewport(0, 0, width_, height_);
    UseOwnState();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(UiVertex)), upload_.data(),
                 GL_STREAM_DRAW);
    GLint first = 0;
    for (const Run& run : used) {
        if (run.clip) {
            // Whole pixels that the clip covers at least half of, never a negative size.
            const GLint x0 = static_cast<GLint>(std::lround(run.clip->XMin()));
            const GLint y0 = static_cast<GLint>(std::lround(run.clip->YMin()));
            const GLint x1 = static_cast<GLint>(std::lround(run.clip->XMax()));
            const GLint y1 = static_cast<GLint>(std::lround(run.clip->YMax()));
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (run.external) {
            if (drawer_) {
                drawCalls_ += drawer_(*run.external);
                UseOwnState();
            }
            continue;
        }
        const bool plain = run.texture == white_ && plainShader_.Valid();
        if (plain != plainInUse_) {
            (plain ? plainShader_ : shader_).Use();
            plainInUse_ = plain;
        }
        glBindTexture(GL_TEXTURE_2D, run.texture);
        const auto count = static_cast<GLsizei>(run.vertices.size());
        glDrawArrays(GL_TRIANGLES, first, count);
        first += count;
        ++drawCalls_;
    }
}

void UiBatch::UseOwnState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colours already carry their alpha, so the source factor is one: half-transparent red (0.5,
    // 0, 0, 0.5) over white gives (1, 0.5, 0.5).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (plainShader_.Valid()) {
        plainShader_.Use();
        glUniform2f(plainScreenUniform_, static_cast<float>(width_), static_cast<float>(height_));
    }
    shader_.Use();
    // The flag has to agree with the program left in use, or DrawRuns would skip a switch it
    // needs. Both programs have the screen size by the end of this method, so switching needs no
    // uniforms.
    plainInUse_ = false;
    glUniform2f(screenUniform_, static_cast<float>(width_), static_cast<float>(height_));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace platform
