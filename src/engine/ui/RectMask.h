#pragma once

#include "engine/scene/Component.h"

namespace engine::ui {

// Clips the node's descendants to its rect: the front end draws nothing of them outside it, and
// the pointer cannot hit them there. Masks nest (a point must be inside every one above).
class RectMask : public Component {};

}  // namespace engine::ui
