#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace city {

// The tornado's audio source: the looping wind clip and the volume the settings allow.
// The engine has no positional audio; the loudest active source's clip is what the game plays.
class TornadoSound : public engine::Component {
public:
    std::string clip;
    float volume = 0;
    bool loop = true;
};

}  // namespace city
