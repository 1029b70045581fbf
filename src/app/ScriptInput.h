#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Input.h"
#include "engine/math/Vec2.h"

namespace app {

// Raw input in play scripts (`press`, `move`, `release`, `key`), shared by the driver that plays
// it and the recorder that writes it, so a recorded position lands on the very pixel it came from.

// A position in the 750 × 1334 reference units of the user interface, origin at the bottom-left.
// Kept in doubles: a float in those units cannot name every float pixel of a smaller screen, and
// a recorded press must land on the very pixel it came from.
struct ReferencePoint {
    double x = 0, y = 0;
    bool operator==(const ReferencePoint&) const = default;
};

// The position on a screen of that many pixels.
engine::Vec2 ReferenceToScreen(ReferencePoint reference, int screenWidth, int screenHeight);

// The reference position that ReferenceToScreen maps back to exactly `screen` on a screen of that
// size.
ReferencePoint ScreenToReference(engine::Vec2 screen, int screenWidth, int screenHeight);

// The shortest text that reads back as exactly `value`.
std::string NumberText(double value);

// Script names of the keys the game reacts to: escape, back, space, return, left, right, up, down.
std::string_view KeyName(engine::Key key);
std::optional<engine::Key> KeyFromName(std::string_view name);

}  // namespace app
