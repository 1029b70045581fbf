#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/Image.h"

namespace platform {

class UiBatch;

// Insets of a nine-slice, both on screen (pixels) and in the texture (uv units).
struct SliceInsets {
    float left = 0, bottom = 0, right = 0, top = 0;
};

// A rect stretched over three columns and rows: the corners keep their size (shrunk evenly when
// the rect is smaller than the two insets together), the edges and the middle stretch.
void AddSliced(UiBatch& batch, const engine::Rect& position, const engine::Rect& uv, SliceInsets screen,
               SliceInsets texture, engine::Color premultiplied);

// The part of the rect a filled image shows, as growing from `origin`; the radial fill as a fan
// of triangles about the centre, its texture cut the same way.
void AddFilled(UiBatch& batch, engine::ui::FillMethod method, int origin, bool clockwise, float amount,
               const engine::Rect& position, const engine::Rect& uv, engine::Color premultiplied);

// The largest rect of the given aspect (width / height) centred in `rect`.
engine::Rect FitAspect(const engine::Rect& rect, float aspect);

}  // namespace platform
