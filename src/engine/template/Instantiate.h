#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class Node;
class Scene;
class Template;

// Deep copies of node trees, brought to life in a scene once the whole copy is in place (so that
// Awake already sees references pointed at the copies). The copy's root is named after the source
// plus "(Clone)"; its local pose is kept relative to the new parent. nullptr, logged, when the
// copy cannot be placed (a parent that is not live, or lives in another scene than asked for).

// A copy of a template under `parent`, or as a root of `scene` (nullptr: the active scene).
Node* Instantiate(const Template& source, Node* parent = nullptr, Scene* scene = nullptr);
Node* Instantiate(const Template& source, Vec3 position, Quat rotation, Node* parent = nullptr, Scene* scene = nullptr);

// A copy of a live node (into its scene) or of a prototype (into the active scene).
Node* Instantiate(const Node& source, Node* parent = nullptr);
// The same, with the copy's root at a world position and rotation.
Node* Instantiate(const Node& source, Vec3 position, Quat rotation, Node* parent = nullptr);

}  // namespace engine
