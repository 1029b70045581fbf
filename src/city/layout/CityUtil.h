#pragma once

#include <string_view>

#include "engine/math/Vec3.h"
#include "engine/scene/Node.h"

namespace engine {
class Camera;
class Node;
}
namespace economy {
class FloorInfo;
class WorldInfo;
}

namespace city {

// The pool folder every city prop comes from.
inline constexpr std::string_view kItemFolder = "Item";

// 10 × ((world ID − 1000) mod 3): floor number + this = the floor's key in its world.
int FloorKeyOffsetOf(int worldID);
// Floor `floorNumber` (1..10) of the current world, or nullptr.
economy::FloorInfo* CurrentWorldFloor(int floorNumber);
// The world manager's boost factor of this frame (1 without a world manager).
float CurrentBoost();
// The camera the scene is seen through: the enabled one of lowest depth; nullptr without one.
engine::Camera* MainCamera();
// Its node's world position, or nothing.
bool MainCameraPosition(engine::Vec3& out);
// Calls fn(T&) for every T on the active nodes of the tree at `root`, self first, depth first,
// without building a list (the spawner runs many times a second).
template <class T, class Fn>
void ForEachInChildren(engine::Node& root, Fn&& fn);

// Whether `name` contains `part`.
inline bool NameHas(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

template <class T, class Fn>
void ForEachInChildren(engine::Node& root, Fn&& fn) {
    if (!root.ActiveInHierarchy()) return;
    for (const auto& component : root.Components()) {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroying()) fn(*typed);
    }
    for (size_t i = 0; i < root.ChildCount(); ++i) ForEachInChildren<T>(*root.Child(i), fn);
}

}  // namespace city
