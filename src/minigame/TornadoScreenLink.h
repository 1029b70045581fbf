#pragma once

#include <memory>

#include "framework/core/Link.h"

namespace minigame {

// What the arena tells the in-game screen above it: how far the arena is torn down, and that
// every building is down so the game may end early. Neutral until the screen installs itself.
class TornadoScreen {
public:
    virtual ~TornadoScreen() = default;
    static std::unique_ptr<TornadoScreen> MakeDefault() { return std::make_unique<TornadoScreen>(); }

    // Progress from 0 to 1.
    virtual void RefreshFill(float /*progress*/) {}
    virtual void TryExitGame() {}
};

using TornadoScreenLink = framework::Link<TornadoScreen>;

}  // namespace minigame
