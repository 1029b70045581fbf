#pragma once

#include <memory>

#include "engine/Singleton.h"
#include "engine/scene/Scene.h"

namespace engine {

// Holds the loaded scene. The game runs in one scene for its whole life and rebuilds its
// contents instead of loading another.
class SceneManager : public Singleton<SceneManager> {
public:
    Scene& Active() {
        if (!active_) active_ = std::make_unique<Scene>();
        return *active_;
    }
    // Replaces the loaded scene; the old one is torn down (every component told OnDestroy).
    void Replace(std::unique_ptr<Scene> scene) { active_ = std::move(scene); }

private:
    std::unique_ptr<Scene> active_;
};

}  // namespace engine
