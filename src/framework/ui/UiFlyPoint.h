#pragma once

#include "engine/math/Vec3.h"

namespace engine {
class Node;
}

namespace framework {

// Where a flying sprite on the system canvas (centred in it) must be to cover the node as drawn.
// A user-interface node's own world position leaves out its anchors, so it is only the drawn
// place for a node anchored at the centres all the way up. Without rects: the world position.
engine::Vec3 UiFlyPoint(const engine::Node& node);

}  // namespace framework
