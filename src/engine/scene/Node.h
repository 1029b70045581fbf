#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Lifetime.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

class Scene;
struct WorldChain;

// A scene object: name, activity, layer, tag, a local pose relative to its parent, ordered
// children and components. Nodes are owned by their parent (or by the scene for roots, or by a
// template for prototypes, which are never live and never run a lifecycle).
class Node {
public:
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Creates a child at the end of the sibling list. A child of a live node is live.
    Node* CreateChild(std::string name);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // The scene the node lives in; nullptr for prototypes held by templates.
    Scene* GetScene() const { return scene_; }
    bool IsLive() const { return scene_ != nullptr; }
    bool IsDestroying() const { return destroying_; }
    WeakRef<Node> Weak() const { return WeakRef<Node>(life_); }

    // Hierarchy.
    Node* Parent() const { return parent_; }
    Node* Root();
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Node& ancestor) const;
    // Moves the node under `parent` (nullptr: a root of its scene), at the end of its children.
    // With keepWorldPose the world position, rotation and (approximately) scale stay as they were.
    void SetParent(Node* parent, bool keepWorldPose = true);
    // A descendant by a path of child names ("a/b/c"), inactive ones included; nullptr when missing.
    Node* Find(std::string_view path) const;
    // The node at a relative path that may climb: "." is this node, ".." the parent ("../Sibling/x").
    Node* Resolve(std::string_view relativePath);
    // The path from `from` (an ancestor or a relative) to this node in the form Resolve understands.
    std::string RelativePathFrom(const Node& from) const;
    std::string FullPath() const;

    // Local pose.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        PoseChanged();
    }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q.Normalized();
        PoseChanged();
    }
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) {
        localRotation_ = Quat::Euler(deg);
        PoseChanged();
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        PoseChanged();
    }
    void SetLocalScale(float uniform) { SetLocalScale(Vec3{uniform, uniform, uniform}); }

    // World pose.
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    // Product of the scales up the chain (exact without rotated non-uniform scales).
    Vec3 LossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    void Translate(Vec3 delta, bool worldSpace = false);
    // Turns by Euler degrees about the node's own axes, or the world axes with worldSpace.
    void Rotate(Vec3 eulerDeg, bool worldSpace = false);
    void RotateAround(Vec3 point, Vec3 axis, float deg);
    void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    // Takes ownership of an already created component (for factories).
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetOrAddComponent() {
        if (T* existing = GetComponent<T>()) return existing;
        return AddComponent<T>();
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // Self first, then descendants depth first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && IsLive()) return nullptr;
        if (T* self = GetComponent<T>()) return self;
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_) {
            if (T* found = n->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    friend class Component;
    friend class NodeFactory;

    Node(std::string name, Scene* scene, Node* parent);

    Component* Attach(std::unique_ptr<Component> component);
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        }
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && IsLive()) return;
        AppendComponents(out);
        for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
    }

    std::unique_ptr<Node> DetachChild(Node* child);
    // Every change of a local pose or of the parent comes through here.
    void PoseChanged() {
        if (!poseStale_) MarkPoseStale();
    }
    void MarkPoseStale();
    void Settle() const;
    const WorldChain& Chain() const;
    const WorldChain& BuildChain() const;
    void RefreshActiveInHierarchy();
    void EnterEnabled();
    void LeaveEnabled();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    Scene* scene_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    // World poses are asked for far more often than poses change, so each node keeps its last
    // answers. A stale node keeps none, and every node below a stale node is stale too: marking
    // a subtree stale stops at the first node that already is, and a node that fills a cache
    // first makes its stale ancestors fresh (their own caches stay empty until asked).
    mutable bool poseStale_ = true;
    // At least the children that are fresh (more after a fresh child was freed): with none, a
    // node marked stale has nothing below it to mark.
    mutable size_t freshChildren_ = 0;
    mutable bool hasPosition_ = false;
    mutable bool hasRotation_ = false;
    mutable bool chainValid_ = false;
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    // Made on the first point transformed through the node (parents of moving nodes only).
    mutable std::unique_ptr<WorldChain> chain_;
    Lifetime<Node> life_;
};

// Builds node trees outside of any scene (template prototypes, which never run a lifecycle) and
// lets the instantiation code place a finished tree into a scene.
class NodeFactory {
public:
    static std::unique_ptr<Node> CreatePrototype(std::string name);
    static Node* CreatePrototypeChild(Node& parent, std::string name) { return parent.CreateChild(std::move(name)); }
};

}  // namespace engine
