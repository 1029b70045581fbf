#pragma once

#include <array>
#include <cstddef>

#include "engine/Lifetime.h"
#include "engine/Routine.h"

namespace engine {

class Node;
class Scene;

// The per-frame passes the scene runs over its components.
enum class ScenePass : size_t { Update, LateUpdate, FixedUpdate };
inline constexpr size_t kScenePassCount = 3;

// Behaviour attached to a node. The scene drives the lifecycle:
//   Awake       once, when the node is first live and active in the hierarchy (at creation or
//               instantiation, or at the first activation of a node created inactive);
//   OnEnable    after Awake and whenever the component becomes enabled and active in the hierarchy;
//   Start       once, before the component's first Update;
//   Update / LateUpdate every frame, FixedUpdate every fixed step, while active and enabled;
//   OnDisable   when it stops being enabled and active (also before destruction);
//   OnDestroy   when it is destroyed, if it was ever awake.
class Component {
public:
    Component() : life_(this) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& node() const { return *node_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return awake_; }
    bool IsStarted() const { return started_; }
    bool IsDestroying() const { return destroying_; }
    WeakRef<Component> Weak() const { return WeakRef<Component>(life_); }

    // Routines owned by the component: they stop when its node leaves the active hierarchy or
    // the component is destroyed, so they never run on a dead object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // While idle in a pass the scene steps past the component there, in the same place in the
    // order it had: for a component whose step would do nothing until a change it makes itself.
    void SetPassIdle(ScenePass pass, bool idle);
    bool IsPassIdle(ScenePass pass) const { return (idlePasses_ >> static_cast<size_t>(pass)) & 1u; }

    // The defaults do nothing, so the first call of one takes the component off that pass: the
    // scene then steps only the components that have something to do in it.
    virtual void Update(float /*dt*/) { LeavePass(ScenePass::Update); }
    virtual void LateUpdate(float /*dt*/) { LeavePass(ScenePass::LateUpdate); }
    virtual void FixedUpdate(float /*dt*/) { LeavePass(ScenePass::FixedUpdate); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Node& /*other*/) {}
    virtual void OnTriggerStay(Node& /*other*/) {}
    virtual void OnTriggerExit(Node& /*other*/) {}
    // The application lost or regained the player's focus, went to or came back from the
    // background, or is quitting. Sent to every active and enabled component.
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Node;
    friend class Scene;

    void LeavePass(ScenePass pass);
    // Every change of callbacksEnabled_ goes through here: the scene counts the components that
    // are enabled and still wait for their Start.
    void SetCallbacksEnabled(bool enabled);

    Node* node_ = nullptr;
    Lifetime<Component> life_;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool callbacksEnabled_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroying_ = false;
    unsigned char idlePasses_ = 0;  // one bit a pass
    size_t liveIndex_ = 0;  // slot in the scene's list of awake components
    std::array<size_t, kScenePassCount> passIndex_{};  // slot in each pass's list
};

// A typed weak handle to a component that someone else may destroy.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    explicit ComponentRef(T* component) : ref_(component ? component->Weak() : WeakRef<Component>()) {}
    T* Get() const { return static_cast<T*>(ref_.Get()); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    WeakRef<Component> ref_;
};

}  // namespace engine
