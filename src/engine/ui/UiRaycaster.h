#pragma once

#include "engine/math/Vec2.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace engine::ui {

struct UiHit {
    Node* node = nullptr;
    // False when a canvas group above the node is not interactable: the node still stops the
    // pointer, but nothing on it should react.
    bool interactable = false;

    explicit operator bool() const { return node != nullptr; }
};

// The topmost raycast target (an active, enabled Image, or Text, with raycastTarget) under a
// screen point: canvases from the highest sortingOrder down (ties: the later one in scene order
// first), and inside a canvas the last drawn first (later siblings over earlier ones, children
// over their parent). Subtrees under a canvas group that does not block raycasts are passed
// through; a RectMask hides its descendants outside its rect.
UiHit RaycastUi(Scene& scene, Vec2 screenPos);

// Whether the pointer can stop at this node (its rect aside).
bool IsRaycastTarget(const Node& node);

}  // namespace engine::ui
