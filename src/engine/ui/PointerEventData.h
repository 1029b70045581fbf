#pragma once

#include "engine/math/Vec2.h"

namespace engine::ui {

enum class PointerEventType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };
inline constexpr int kPointerEventTypeCount = 6;

// What a pointer event tells its listeners. Screen values are pixels from the bottom-left, y up.
struct PointerEventData {
    Vec2 position;        // where the pointer is now
    Vec2 delta;           // how far it moved since the last frame
    Vec2 pressPosition;   // where the press began
    Vec2 canvasPosition;  // `position` in the units of the receiver's canvas
    Vec2 canvasDelta;     // `delta` in those units
};

}  // namespace engine::ui
