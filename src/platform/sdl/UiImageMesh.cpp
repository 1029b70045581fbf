/*
 * Cuts images into quads and triangles and hands them to a UiBatch, dividing position and texture
 * coordinates by the same scheme so the picture follows its outline. A radial fill goes through
 * AddRadial, which walks the edge of a square from -1 to 1 with OnSquare and maps the points onto
 * the rect with At. FitAspect stands apart and only computes a rect.
 */
#include "platform/sdl/UiImageMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/sdl/UiBatch.h"

namespace platform {

namespace {

using engine::Rect;
using engine::ui::FillMethod;

// Where a ray from the centre at `degrees` leaves the square [-1, 1]^2.
std::array<float, 2> OnSquare(float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    const float dx = std::cos(radians), dy = std::sin(radians);
    // Dividing by the larger component puts the point on the edge: 45 degrees gives (1, 1) and 90
    // gives (0, 1). The divisor is at least about 0.7, so never zero.
    const float reach = std::max(std::abs(dx), std::abs(dy));
    return {dx / reach, dy / reach};
}

UiVertex At(const Rect& position, const Rect& uv, float sx, float sy, engine::Color c) {
    // sx, sy in [-1, 1] across the rect.
    const float fx = (sx + 1) / 2, fy = (sy + 1) / 2;
    return {position.x + position.width * fx, position.y + position.height * fy, uv.x + uv.width * fx,
            uv.y + uv.height * fy, c.r, c.g, c.b, c.a};
}

void AddRadial(UiBatch& batch, int origin, bool clockwise, float amount, const Rect& position, const Rect& uv,
               engine::Color c) {
    // Origins 0..3 are bottom, right, top, left.
    const float start = std::array<float, 4>{-90, 0, 90, 180}[static_cast<size_t>(std::clamp(origin, 0, 3))];
    const float direction = clockwise ? -1.0f : 1.0f;
    const float sweep = 360 * amount;
    // The fan needs a vertex at every corner it passes, or the fill would cut across them.
    std::vector<float> steps{0};
    // Corners lie at 45 degrees and every 90 from there. The remainder keeps its sign, so zero or
    // less moves on by 90. From the bottom (-90) going anticlockwise, 135 leaves 45; with amount
    // 0.5 the steps are 0, 45, 135 and 180, which makes three triangles.
    float toCorner = std::fmod(clockwise ? start - 45 : 45 - start, 90.0f);
    if (toCorner <= 0) toCorner += 90;
    for (float t = toCorner; t < sweep; t += 90) steps.push_back(t);
    steps.push_back(sweep);
    const UiVertex centre = At(position, uv, 0, 0, c);
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        const auto a = OnSquare(start + direction * steps[i]);
        const auto b = OnSquare(start + direction * steps[i + 1]);
        batch.AddTriangle(centre, At(position, uv, a[0], a[1], c), At(position, uv, b[0], b[1], c));
    }
}

}  // namespace

void AddSliced(UiBatch& batch, const Rect& p, const Rect& uv, SliceInsets screen, SliceInsets texture,
               engine::Color c) {
    const float across = screen.left + screen.right;
    if (across > p.width && across > 0) {
        // Both insets shrink by one factor: 30 and 10 in a width of 20 become 15 and 5, and the
        // empty middle column is skipped below. The texture insets stay whole, so the corners are
        // squeezed, not cropped.
        screen.left *= p.width / across;
        screen.right *= p.width / across;
    }
    const float upDown = screen.bottom + screen.top;
    if (upDown > p.height && upDown > 0) {
        screen.bottom *= p.height / upDown;
        screen.top *= p.height / upDown;
    }
    const float xs[4] = {p.XMin(), p.XMin() + screen.left, p.XMax() - screen.right, p.XMax()};
    const float ys[4] = {p.YMin(), p.YMin() + screen.bottom, p.YMax() - screen.top, p.YMax()};
    const float us[4] = {uv.XMin(), uv.XMin() + texture.left, uv.XMax() - texture.right, uv.XMax()};
    const float vs[4] = {uv.YMin(), uv.YMin() + texture.bottom, uv.YMax() - texture.top, uv.YMax()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            batch.AddQuad(Rect::FromMinMax({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}),
                          Rect::FromMinMax({us[col], vs[row]}, {us[col + 1], vs[row + 1]}), c);
        }
    }
}

void AddFilled(UiBatch& batch, FillMethod method, int origin, bool clockwise, float amount, const Rect& p,
               const Rect& uv, engine::Color c) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (method == FillMethod::Radial360) {
        AddRadial(batch, origin, clockwise, amount, p, uv, c);
        return;
    }
    Rect shown = p, cut = uv;
    if (method == FillMethod::Horizontal) {
        shown.width *= amount;
        cut.width *= amount;
        // Origin 1 grows from the right here and from the top below; other values grow from the
        // left or bottom. A quarter of a 200 wide rect at x = 0 then starts at 150.
        if (origin == 1) {
            shown.x = p.XMax() - shown.width;
            cut.x = uv.XMax() - cut.width;
        }
    } else {
        shown.height *= amount;
        cut.height *= amount;
        if (origin == 1) {
            shown.y = p.YMax() - shown.height;
            cut.y = uv.YMax() - cut.height;
        }
    }
    batch.AddQuad(shown, cut, c);
}

Rect FitAspect(const Rect& rect, float aspect) {
    // Written as negations so that an aspect or height that is not a number also returns the rect
    // unchanged.
    if (!(aspect > 0) || !(rect.height > 0)) return rect;
    float w = rect.width, h = rect.height;
    if (w / h > aspect) {
        w = h * aspect;
    } else {
        h = w / aspect;
    }
    return {rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h};
}

}  // namespace platform
