#pragma once

#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/template/CloneMap.h"

namespace engine {

class Component;
class ComponentType;
class Node;

// Deep-copies a node tree (live or prototype) into prototype nodes: names, activity, layer, tag,
// local pose, children in order, and every component of a registered type with all its
// registered fields. References into the copied tree are pointed at the copies once the whole
// copy exists; references elsewhere are kept. Components of unregistered types are skipped with
// an error, and so are nodes and components already being destroyed.
class NodeCloner {
public:
    // A new prototype tree; the root keeps the source's name.
    static std::unique_ptr<Node> CloneAsPrototype(const Node& source);
    // A copy of `source` appended to the children of the prototype `parent`.
    static Node* CloneUnder(const Node& source, Node& parent);

private:
    struct Pending {
        const ComponentType* type;
        const Component* source;
        Component* copy;
    };

    void CopyTree(const Node& source, Node& copy);
    void CopyComponents(const Node& source, Node& copy);
    void CopyFields();
    const ComponentType* TypeOf(const Component& component);

    CloneMap map_;
    std::vector<Pending> pending_;
    std::vector<std::pair<const std::type_info*, const ComponentType*>> seenTypes_;
};

}  // namespace engine
