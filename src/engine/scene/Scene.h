#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

enum class TriggerPhase { Enter, Stay, Exit };

// The live node trees and the per-frame passes over their components. Destruction is deferred:
// Destroy marks a node or component, which stays reachable until FlushDestroyed at the end of
// the frame, when it is disabled, told OnDestroy and freed.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new live node, a root when parent is nullptr.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    // Moves a finished tree built outside any scene (a prototype copy) under parent (nullptr: a
    // root), keeping its local pose, and brings it to life: Awake and OnEnable run parent first
    // for every active node, once the whole tree is in place.
    Node* Adopt(std::unique_ptr<Node> tree, Node* parent);

    size_t RootCount() const { return roots_.size(); }
    Node* Root(size_t index) const { return index < roots_.size() ? roots_[index].get() : nullptr; }
    // A node by its path from a root ("Canvas/Main/btnOk"); only active nodes are found.
    Node* Find(std::string_view path) const;
    // The first component of type T on an active node, roots in order, depth first.
    template <class T>
    T* FindComponent() const {
        for (const auto& root : roots_) {
            if (T* found = root->GetComponentInChildren<T>(false)) return found;
        }
        return nullptr;
    }

    void Destroy(Node* node);
    void Destroy(Component* component);
    // Destroys at once (tools and tests); the frame loop uses Destroy.
    void DestroyImmediate(Node* node);
    void FlushDestroyed();

    // The per-frame passes. Update first starts every component that has not started.
    void Update(float dt);
    void LateUpdate(float dt);
    void FixedUpdate(float dt);
    // Delivers a trigger event to the enabled components of `self`'s node.
    void SendTrigger(TriggerPhase phase, Node& self, Node& other);

    // Application events, delivered to every active and enabled component in the order they woke.
    void SendApplicationFocus(bool focused);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    size_t LiveComponentCount() const;

private:
    friend class Node;
    friend class Component;

    void Register(Component* component);
    void Unregister(Component* component);
    std::unique_ptr<Node> DetachRoot(Node* node);
    void AttachRoot(std::unique_ptr<Node> node, size_t index);
    void DestroyTree(Node* node);
    void LeavePass(Component& component, ScenePass pass);
    // Called whenever a component may have become able to run (enabled, or started) or unable.
    void RefreshRunnable(const Component& component);
    void SetRunnable(size_t pass, size_t slot, bool runnable);
    void RecountRunnable(size_t pass);
    void CountStartDue(bool more) { more ? ++startsDue_ : --startsDue_; }
    void StartDue();
    void RunPass(ScenePass pass, void (*call)(Component&, float), float dt);
    template <class Call>
    void ForEachEnabled(Call call);
    void Compact();

    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Component*> live_;  // awake components, in the order they woke
    // For each pass, the awake components that may have something to do in it, in the order
    // they woke: a component leaves a pass the first time the default of its step runs.
    std::array<std::vector<Component*>, kScenePassCount> passes_;
    // Beside each pass's list, one byte a slot: zero when its component cannot run now (disabled,
    // not started, being destroyed, idle in the pass), so a pass skips the many parked components
    // without reading them.
    std::array<std::vector<unsigned char>, kScenePassCount> runnable_;
    // How many bytes are set in each block of slots, so that a pass passes a block of parked
    // components by at once.
    std::array<std::vector<std::uint16_t>, kScenePassCount> runnableInBlock_;
    size_t startsDue_ = 0;  // awake components that are enabled and have not started
    // Weak, so a queued object that goes earlier with its tree is simply skipped.
    std::vector<WeakRef<Node>> pendingNodes_;
    std::vector<WeakRef<Component>> pendingComponents_;
    bool hasHoles_ = false;
    int passDepth_ = 0;
};

}  // namespace engine
