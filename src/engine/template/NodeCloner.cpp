/*
 * Copies a node tree in two passes that share the clone map. CopyTree first creates every node and
 * component, recording each source with its copy and queueing the components in pending_.
 * CopyFields then seals the map and copies the field values, when the copy of any referenced
 * object is already known. A cloner serves a single copy, so both entry points create their own.
 */
#include "engine/template/NodeCloner.h"

#include <typeinfo>

#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/template/TypeName.h"

namespace engine {

namespace {
void CopyProperties(const Node& source, Node& copy) {
    copy.SetActive(source.ActiveSelf());
    copy.SetLayer(source.Layer());
    copy.SetTag(source.Tag());
    copy.SetLocalPosition(source.LocalPosition());
    copy.SetLocalRotation(source.LocalRotation());
    copy.SetLocalScale(source.LocalScale());
}
}  // namespace

std::unique_ptr<Node> NodeCloner::CloneAsPrototype(const Node& source) {
    auto copy = NodeFactory::CreatePrototype(source.Name());
    NodeCloner cloner;
    cloner.CopyTree(source, *copy);
    cloner.CopyFields();
    return copy;
}

Node* NodeCloner::CloneUnder(const Node& source, Node& parent) {
    Node* copy = NodeFactory::CreatePrototypeChild(parent, source.Name());
    NodeCloner cloner;
    cloner.CopyTree(source, *copy);
    cloner.CopyFields();
    return copy;
}

void NodeCloner::CopyTree(const Node& source, Node& copy) {
    map_.AddNode(source, copy);
    CopyProperties(source, copy);
    CopyComponents(source, copy);
    for (size_t i = 0; i < source.ChildCount(); ++i) {
        const Node& child = *source.Child(i);
        // Skips the whole subtree, so nothing below a dying child enters the map.
        if (child.IsDestroying()) continue;
        CopyTree(child, *NodeFactory::CreatePrototypeChild(copy, child.Name()));
    }
}

const ComponentType* NodeCloner::TypeOf(const Component& component) {
    // A tree has few component classes; remembering them spares a registry lookup per component.
    const std::type_info& info = typeid(component);
    // Compares the type_info objects by value, as the same class is not guaranteed a single
    // address.
    for (const auto& [seen, type] : seenTypes_) {
        if (*seen == info) return type;
    }
    const ComponentType* type = ComponentRegistry::Instance().TypeOf(component);
    // A null result is remembered too, so an unregistered class is looked up once, though each of
    // its components still logs an error.
    seenTypes_.emplace_back(&info, type);
    return type;
}

void NodeCloner::CopyComponents(const Node& source, Node& copy) {
    for (const auto& component : source.Components()) {
        if (component->IsDestroying()) continue;
        const ComponentType* type = TypeOf(*component);
        if (!type) {
            const Component& skipped = *component;
            Log::Error("Instantiate: skipped a component of unregistered type " + Demangle(typeid(skipped).name()) +
                       " on " + source.FullPath());
            // Entered with a null copy, unlike a component being destroyed, which gets no entry at
            // all.
            map_.AddComponent(*component, nullptr);
            continue;
        }
        std::unique_ptr<Component> fresh = type->Create();
        fresh->SetEnabled(component->Enabled());
        Component* added = copy.AddComponent(std::move(fresh));
        map_.AddComponent(*component, added);
        // Fields wait here because a reference may point to a node or component later in the tree
        // that has no copy yet.
        pending_.push_back({type, component.get(), added});
    }
}

void NodeCloner::CopyFields() {
    // Must come after the last AddNode or AddComponent and before the first field is copied.
    map_.Seal();
    for (const Pending& p : pending_) p.type->CopyFields(*p.source, *p.copy, map_);
}

}  // namespace engine
