#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Singleton.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

// Controllers by asset path ("Anim/TipWindow" -> Anim/TipWindow.json), parsed once and shared.
class AnimatorControllerCache : public Singleton<AnimatorControllerCache> {
public:
    // nullptr when the file is missing or malformed; that is logged naming the path, once.
    const AnimatorController* Load(std::string_view path);

private:
    std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> byPath_;  // nullptr: failed
};

}  // namespace engine
