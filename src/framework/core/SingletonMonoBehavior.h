#pragma once

#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Singleton.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace framework {

// Base of the singletons that live as components in the scene (Launch, CoDelegator, ...).
// T derives from SingletonMonoBehavior<T> and names itself with `static constexpr
// std::string_view kName`, which is also the name of the node Instance creates for it.
//
// The first T to wake becomes the instance; any later T warns "has instance destory " + kName
// and destroys itself. Subclasses hook AwakeSingleton, which only the kept instance runs.
template <class T>
class SingletonMonoBehavior : public engine::Component {
public:
    // The live instance: the remembered one, else the first T found in the active scene, else a
    // new node named kName holding a new T.
    static T& Instance() {
        if (T* existing = Existing()) return *existing;
        engine::Scene& scene = engine::SceneManager::Instance().Active();
        if (T* found = scene.FindComponent<T>(); found && !IsGoing(*found)) {
            Slot().instance = engine::ComponentRef<T>(found);
            return *found;
        }
        engine::Node* node = scene.CreateNode(std::string(T::kName));
        T* created = node->AddComponent<T>();
        // A live, active node wakes its components at once, so the new T has claimed the slot.
        Slot().instance = engine::ComponentRef<T>(created);
        return *created;
    }

    // The remembered instance, or nullptr; never searches and never creates.
    static T* Existing() {
        if (!InstanceSlot::Exists()) return nullptr;
        T* current = Slot().instance.Get();
        return current && !IsGoing(*current) ? current : nullptr;
    }

    void Awake() final {
        T* current = Existing();
        if (current && current != this) {
            engine::Log::Warning("has instance destory " + std::string(T::kName));
            DestroySelf();
            return;
        }
        Slot().instance = engine::ComponentRef<T>(static_cast<T*>(this));
        AwakeSingleton();
    }

protected:
    SingletonMonoBehavior() = default;

    // Awake of the kept instance.
    virtual void AwakeSingleton() {}

private:
    // Per type, and torn down with every other singleton, so no instance outlives a reset.
    struct InstanceSlot : engine::Singleton<InstanceSlot> {
        engine::ComponentRef<T> instance;
    };

    static InstanceSlot& Slot() { return InstanceSlot::Instance(); }
    // Destroyed by the end of the frame, alone or with its node.
    static bool IsGoing(const T& component) { return component.IsDestroying() || component.node().IsDestroying(); }

    // The duplicate takes its node with it, unless the node carries other components or children:
    // those belong to someone else (a Launch node holding a CoDelegator, for one) and must live on.
    void DestroySelf() {
        engine::Node& own = node();
        engine::Scene* scene = own.GetScene();
        if (!scene) return;
        if (own.Components().size() == 1 && own.ChildCount() == 0) {
            scene->Destroy(&own);
        } else {
            scene->Destroy(this);
        }
    }
};

}  // namespace framework
