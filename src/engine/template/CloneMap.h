#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Node;

// Which copy belongs to which original while a node tree is being copied, so that references
// into the copied tree can be pointed at the copies. Anything not in the map lies outside the
// copied tree and is kept as it is. Fill it, Seal it once, then map: sorted pairs beat a hash map
// here because a copy adds every entry once and then looks up only a few per component.
class CloneMap {
public:
    void AddNode(const Node& source, Node& copy) { nodes_.emplace_back(&source, &copy); }
    // `copy` is nullptr for a component that could not be copied; references to it become null.
    void AddComponent(const Component& source, Component* copy) { components_.emplace_back(&source, copy); }
    void Seal() {
        std::sort(nodes_.begin(), nodes_.end());
        std::sort(components_.begin(), components_.end());
    }

    Node* MapNode(Node* node) const { return Lookup(nodes_, node); }
    Component* MapComponent(Component* component) const { return Lookup(components_, component); }

private:
    template <class T>
    static T* Lookup(const std::vector<std::pair<const T*, T*>>& pairs, T* original) {
        const auto it = std::lower_bound(pairs.begin(), pairs.end(), original,
                                         [](const auto& pair, const T* key) { return pair.first < key; });
        return it != pairs.end() && it->first == original ? it->second : original;
    }

    std::vector<std::pair<const Node*, Node*>> nodes_;
    std::vector<std::pair<const Component*, Component*>> components_;
};

}  // namespace engine
