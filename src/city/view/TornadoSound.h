#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace city {

// The tornado's audio source: the looping wind clip and the volume the settings allow.
// The engine has no positional audio: while any active looping source is above 0 the game loops
// the one wind of every tornado (TornadoView::WIND_CLIP), so sources decide only whether it is
// heard.
class TornadoSound : public engine::Component {
public:
    std::string clip;
    float volume = 0;
    bool loop = true;
};

}  // namespace city
