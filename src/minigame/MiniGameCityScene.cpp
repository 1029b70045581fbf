/*
 * Adds the mini-game flag to the default city answers, checking that the game's manager exists
 * before asking it.
 */
#include "minigame/MiniGameCityScene.h"

#include "minigame/TornadoGameViewMgr.h"

namespace minigame {

bool MiniGameCityScene::MiniGameRunning() const {
    return TornadoGameViewMgr::Exists() && TornadoGameViewMgr::Instance().IsTornadoGame();
}

void InstallMiniGameCityScene() {
    combat::CityLink::Instance().Install(std::make_unique<MiniGameCityScene>(combat::CityScene::MakeDefault()));
}

}  // namespace minigame
