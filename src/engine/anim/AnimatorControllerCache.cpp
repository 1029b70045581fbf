/*
 * Loads animator controllers on first request and hands out shared raw pointers; the map owns the
 * objects and its entries are never erased, so a returned pointer stays usable as long as the
 * cache lives.
 */
#include "engine/anim/AnimatorControllerCache.h"

#include <optional>

#include "engine/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
std::unique_ptr<AnimatorController> LoadController(std::string_view path) {
    const std::optional<std::string> text = Resources::Instance().LoadText(std::string(path) + ".json");
    if (!text) {
        Log::Error("Animator: controller not found: " + std::string(path));
        return nullptr;
    }
    std::string error;
    std::unique_ptr<AnimatorController> controller = AnimatorController::Parse(*text, error);
    if (!controller) Log::Error("Animator: malformed controller " + std::string(path) + ": " + error);
    return controller;
}
}  // namespace

const AnimatorController* AnimatorControllerCache::Load(std::string_view path) {
    if (const auto cached = byPath_.find(path); cached != byPath_.end()) return cached->second.get();
    // A failed load is stored as nullptr too, so later calls neither read the file nor log again.
    return byPath_.emplace(std::string(path), LoadController(path)).first->second.get();
}

}  // namespace engine
