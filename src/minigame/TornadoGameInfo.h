#pragma once

namespace framework {
class RefTornadoGame;
}

namespace minigame {

// One mini-game as the selection window offers it: its table row, and whether it is the next,
// not yet unlocked game that a rewarded video opens early.
struct TornadoGameInfo {
    const framework::RefTornadoGame* refTornado = nullptr;
    bool isNextLevel = false;
};

}  // namespace minigame
